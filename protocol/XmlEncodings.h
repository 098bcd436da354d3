#pragma once

#include <expat.h>

// Documents in the single-byte encodings a Polish server may declare
// (ISO-8859-2, windows-1250 and any other the system converts byte by byte)
// for expat, which reads only UTF-8, UTF-16, ISO-8859-1 and US-ASCII itself.
// The byte map comes from the system's converter, not from a typed table.

// Gives the parser the handler for the encodings expat does not know.
void UseSystemSingleByteEncodings(XML_Parser parser);

// The Unicode code point of each byte of the named encoding (-1 where the
// byte is no character), or false when the system does not know the
// encoding, it is not one byte per character, or it moves ASCII's
// characters, which XML's markup needs in their places.
bool SingleByteEncodingMap(const char *name, int (&map)[256]);
