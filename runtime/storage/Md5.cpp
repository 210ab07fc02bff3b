/*
 * Computes an MD5 digest with OpenSSL and returns it as 32 lowercase hex digits.
 */
#include "runtime/storage/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace rt {

std::string md5Hex(const uint8_t* data, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    static const uint8_t kNothing = 0;
    // Empty input may come with a null pointer, so a real byte is passed instead while the size
    // stays 0.
    if (EVP_Digest(size ? data : &kNothing, size, digest, &length, EVP_md5(), nullptr) != 1 || length != 16)
        throw std::runtime_error("MD5 digest unavailable");
    static const char* kHex = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half goes first, so byte 0x3F gives "3f".
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

}  // namespace rt
