#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Platform {

// Makes the bytes the whole content of the file at path, creating it (0600, whatever the umask)
// or replacing it. A symbolic link is followed: the file it points to is replaced and the link
// stays. Only a regular file is replaced: a folder, device, named pipe or socket is refused and
// left as it is, and so is a file without write permission (no write bit at all, or one the access
// check refuses).
//
// The bytes go to a file without a name in the target's folder (O_TMPFILE) and are flushed to disk
// before the file gets a name, so no step leaves anything but the old file or the new one. A new
// file is linked straight to its name; a name that something took meanwhile is kept and the write
// refused ("File exists"). A replacing file is linked under a hidden name in the folder (".export-"
// and 12 random letters) and renamed over the old file: a SIGKILL between the two, where no system
// call can do without a name, leaves that hidden file beside the old one. Where the file system
// cannot make unnamed files, the hidden file is named from the start and removed on every way out
// but SIGKILL, an ending signal included. The rename gives the path a file of its own, apart from
// any hard links to the old one.
//
// Raises IoError "Cannot create '<path>': <reason>" (no file there before) or "Cannot replace
// '<path>': <reason>" with the path as given. A replace that the folder refuses names the folder:
// "Permission denied to write in the folder '<absolute folder>'". A failure leaves an existing file
// exactly as it was and no other file behind.
void ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace Platform
