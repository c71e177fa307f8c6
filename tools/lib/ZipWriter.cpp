/*
 * Queues the entries in an open libzip archive, setting each one's attributes and compression, and
 * writes the file only when zip_close succeeds. Any failure discards the whole archive and leaves
 * the reason in why.
 */
#include "ZipWriter.h"

#include <sys/stat.h>
#include <zip.h>

bool WriteZipArchive(const std::filesystem::path& path, const std::vector<ZipEntry>& entries, std::string& why) {
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) {
        why = "zip_open " + std::to_string(error);
        return false;
    }
    for (const ZipEntry& e : entries) {
        zip_int64_t index;
        zip_flags_t encoding = e.cp949 ? ZIP_FL_ENC_CP437 : ZIP_FL_ENC_GUESS;
        if (e.kind == ZipEntry::FOLDER) {
            index = zip_dir_add(za, e.name.c_str(), encoding);
        } else {
            // libzip reads the data at zip_close, while the entries are still alive.
            zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
            // A successful add hands the source to libzip; after a failed one it is still ours to
            // free. The overwrite flag lets a repeated file name replace the earlier entry.
            index = src ? zip_file_add(za, e.name.c_str(), src, encoding | ZIP_FL_OVERWRITE) : -1;
            if (src && index < 0) zip_source_free(src);
        }
        bool ok = index >= 0;
        unsigned type = e.kind == ZipEntry::SYMLINK ? S_IFLNK : e.kind == ZipEntry::FIFO ? S_IFIFO : 0;
        if (ok && (type || e.mode)) {
            // The Unix mode sits in the upper 16 bits: a plain file with 0644 becomes 0100644,
            // stored as 0x81A40000.
            unsigned mode = type | e.mode | (e.kind == ZipEntry::FILE && !type ? S_IFREG : 0);
            ok = zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                  static_cast<zip_uint32_t>(mode) << 16) == 0;
        }
        if (ok)
            ok = zip_set_file_compression(za, static_cast<zip_uint64_t>(index), e.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                          0) == 0;
        if (!ok) {
            // The error text belongs to the archive, so copy it before the discard.
            why = e.name + ": " + zip_strerror(za);
            zip_discard(za);
            return false;
        }
    }
    if (zip_close(za) != 0) {
        why = zip_strerror(za);
        zip_discard(za);
        return false;
    }
    return true;
}
