// The character test behind the name validators.
#pragma once

// 1 when c may stand in a file or directory name. The validators pass each
// byte as a signed byte widened to 16 bits, so bytes from 0x80 up arrive
// above 0xFF.
int IsValidNameChar(unsigned short c);
