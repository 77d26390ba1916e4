#pragma once
#include <cstdint>

// The cipher of stored course content: two-key Triple DES in CBC mode with a zero IV, one cipher
// call per piece of hexadecimal text.
//
// mode: 0 deciphers, 1 enciphers. key: zero-terminated text of 32 hexadecimal digits. data: length
// hexadecimal digits (any case, at most 256; only length characters are read). Enciphering pads a
// piece that is not a whole number of 8-byte blocks with one 80 byte and then 00 bytes; a piece of
// whole blocks comes back at its own length, in both directions, and deciphering removes nothing.
// result needs room for length + 16 characters: the call writes upper-case hexadecimal text there
// (no terminator) and returns how many characters it wrote. It writes nothing and returns 0 when the
// key or the data is malformed: not hexadecimal, an odd number of digits, empty, longer than 256
// digits, or, when deciphering, not a whole number of blocks.
int16_t TripleDESVB(uint8_t mode, const char *key, int16_t length, const char *data, char *result);

// The same cipher on bytes, for callers that hold the digits in another form: count bytes of data
// (at most 128, with room for count + 8) are ciphered in place, padded as above when enciphering.
// Returns the number of bytes now in data, or 0, touching nothing, for a malformed key, a count out
// of range or, when deciphering, not a whole number of blocks.
int TripleDESBytes(uint8_t mode, const char *key, unsigned char *data, int count);
