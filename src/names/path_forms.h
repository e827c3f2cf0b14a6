// The two rooted path forms: network shares in UNC form (\\server\share\...)
// and drive roots (X:\). Internal to the library; the drive, directory and
// volume operations build on them.
#pragma once

#include <cstddef>

// The longest path the library handles, and the buffer that holds one.
constexpr std::size_t kMaxPath = 260;
constexpr std::size_t kPathBufferSize = kMaxPath + 1;

// 1 when path is \\server\share\ followed by at least one more character
// that is not a separator; '/' may stand for any but the two leading '\'.
int IsUncPath(const char *path);

// Splits a path in UNC form into server, share and the remaining components
// joined with '\'. Each output is a path buffer or NULL. 0, with nothing
// written, when the path is not in UNC form.
int SplitUncPath(const char *path, char *server, char *share, char *rest);

// Writes the drive root (X:\) or share root (\\server\share\) of path to
// root, a path buffer, or the empty text when the path names no root. 0,
// with root untouched, for a share path cut short after the server name or
// a root that would not fit a path buffer.
int GetRootPath(const char *path, char *root);
