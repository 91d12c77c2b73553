#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>

#include <memory>

// Owning pointers for OpenSSL objects, released with the library's own free function.
template<typename T, void (*Free)(T*)> struct OpenSslDeleter
{
    void operator()(T* object) const { Free(object); }
};
template<typename T, void (*Free)(T*)>
using OpenSslPtr = std::unique_ptr<T, OpenSslDeleter<T, Free>>;

using BioPtr = OpenSslPtr<BIO, BIO_free_all>;
using KeyPtr = OpenSslPtr<EVP_PKEY, EVP_PKEY_free>;
using KeyContextPtr = OpenSslPtr<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;
using MdContextPtr = OpenSslPtr<EVP_MD_CTX, EVP_MD_CTX_free>;
