#pragma once

class CameraProvider;
class QString;

namespace CameraLoader {

// The camera module: one linked into the program (the tests link it), else the one beside the
// executable, loaded at the first call and kept. Null when it cannot be loaded (logged once);
// the tracker then works without photos.
CameraProvider* provider();

// The module in the given folder, loaded and kept; null, logged, when it is not there or not ours.
CameraProvider* loadFrom(const QString& folder);

} // namespace CameraLoader
