#pragma once

// The MD5 message digest in its classic three-call form.  MD5 detects accidental
// change; it does not prove where data came from.

struct MD5_CTX
{
    unsigned int count[2];   // number of bits hashed, low word first
    unsigned int state[4];   // running digest A, B, C, D
    unsigned char buffer[64]; // input not yet transformed
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, unsigned char* input, unsigned int length);
void MD5Final(MD5_CTX* context, unsigned char* digest); // writes 16 bytes
