// How a button's target is spelled when it is opened: its letters A to Z lower-cased, the
// second byte of a double-byte character left as it is. Shared with the disc checker, which
// must look for exactly the file a click asks for.
#pragma once

// Lower-cases the letters A-Z of a code page 936 string in place. The trail byte of a
// double-byte character may fall in 0x41-0x5A; changing it would turn the character into
// another one and the path would no longer name its file, so lead bytes take their trail
// byte along untouched.
void LowerCaseSingleByteLetters(char* text);
