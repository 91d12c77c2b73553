#pragma once

#include <QByteArray>

// The payload of an upload envelope: the RSA-wrapped 48 bytes of fresh AES-256 key and IV,
// followed by the AES-256-CBC ciphertext of data. Empty on any failure, including a key that is
// not an RSA public key in PEM. Any thread may call it; the key read from the last PEM text is
// kept for the next call.
QByteArray EncryptData(const QByteArray& data, const QByteArray& publicKey);

// The envelope text {"data":"<Base64 of the payload>"}; empty when the payload is.
QByteArray envelopeText(const QByteArray& payload);

// The envelope text of body under publicKey; empty when either is empty or encryption fails.
QByteArray encryptEnvelope(const QByteArray& body, const QByteArray& publicKey);
