#pragma once
// Files in one directory on disk, written atomically (temp file, fsync, rename, dir fsync).
// The directory is made when first written to and then held, with an advisory lock, for the
// life of the object, so that two running copies of the game never write one save.

#include <set>
#include <string>

#include "platform/services.h"

namespace platform {

class DiskFiles : public Files {
  public:
    explicit DiskFiles(std::string directory);
    ~DiskFiles() override;
    DiskFiles(const DiskFiles&) = delete;
    DiskFiles& operator=(const DiskFiles&) = delete;

    bool exists(const std::string& name) const override;
    FileResult remove(const std::string& name) override;
    FileResult read(const std::string& name, std::string& out, size_t max_bytes,
                    std::string_view must_begin_with = {}) const override;
    FileResult write_atomic(const std::string& name, std::string_view bytes) override;
    FileResult rename(const std::string& from, const std::string& to) override;
    const std::string& directory() const { return dir_; }

    // A cache file of the game's own (never the save): written and read only in a data folder
    // owned by this user and writable by no one else, and never through a link, so a link
    // planted at its name can neither redirect the write nor feed the read.
    FileResult write_cache(const std::string& name, std::string_view bytes);
    FileResult read_cache(const std::string& name, std::string& out, size_t max_bytes,
                          std::string_view must_begin_with = {}) const;

    // Makes and locks the directory now rather than at the first write; Busy while another
    // process holds it. Tried again by every later write until it works.
    FileResult claim() override;

  private:
    // A descriptor of the directory for reading: the held one, or a fresh one in `spare`.
    int reading_fd(int& spare, FileResult& problem) const;
    void sweep_temp_files(const std::string& name);
    FileResult read_file(const std::string& name, std::string& out, size_t max_bytes,
                         std::string_view must_begin_with, bool cache) const;
    // Writes a fresh temporary file in `dir` and renames it over `target`.
    FileResult replace_in(int dir, const std::string& target, std::string_view bytes);
    // Why the folder behind `dir` is no place for a cache file; none when it is.
    FileResult cache_folder_problem(int dir) const;

    std::string dir_;
    int dir_fd_ = -1;              // held and locked once claimed
    bool busy_ = false;            // another process held the lock: stays so for this object's life
    std::set<std::string> swept_;  // names whose stale temp files are gone
};

// The per-user data folder by the XDG rule: $XDG_DATA_HOME when it is an absolute path,
// otherwise $HOME/.local/share; then the application's own folder. "" when neither holds.
std::string xdg_data_dir(const char* xdg_data_home, const char* home, const std::string& app);

// A file problem from a system error number.
FileProblem problem_of_errno(int error);

}  // namespace platform
