#pragma once

// Where the service is and which extra authority vouches for it (see the CMake cache variables
// CORVANE_API_BASE_PRODUCTION, CORVANE_API_BASE_STAGING and CORVANE_EXTRA_CA_FILE). They are
// defined in a library of their own, so that a build of the tracker against a local stand-in of
// the service links the same back end with other values instead of compiling it again.
extern const char cApiBaseProduction[];
extern const char cApiBaseStaging[];
// A PEM file of extra certificate authorities trusted beside the system's; empty for none.
extern const char cExtraCaCertificatesFile[];
