#pragma once

#include <QString>

namespace tarvio::secrets {

/// Prefix of a value encrypted by this installation.
inline constexpr const char* kEncryptedPrefix = "enc1:";
/// Prefix of a user password stored as a salted hash.
inline constexpr const char* kHashPrefix = "PBKDF2:";

/// Encrypts a secret of the local configuration with the installation's key
/// (AES-256-GCM, key file beside the configuration, readable by its owner only).
/// Empty text stays empty. Returns empty text when no key can be made.
QString protect(const QString& plain);
/// Decrypts a protected value; a value without the prefix is a plain value of an
/// earlier installation and comes back as it is. ok=false when it cannot be read.
QString unprotect(const QString& stored, bool* ok = nullptr);
bool isProtected(const QString& stored);

/// Path of the key file of the installation in the program folder.
QString keyFilePath();

/// A salted PBKDF2-HMAC-SHA256 hash in hexadecimal, so that upper-casing it keeps it.
QString hashPassword(const QString& plain);
bool isPasswordHash(const QString& stored);
bool verifyPasswordHash(const QString& plain, const QString& stored);

} // namespace tarvio::secrets
