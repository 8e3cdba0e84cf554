#pragma once

// History files in the states a user's machine may leave them: locked by another program,
// read-only, damaged.

#include <filesystem>
#include <fstream>
#include <linux/capability.h>
#include <sqlite3.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, file permissions hold for this thread and the threads it starts, even when the
// tests run as root: the effective capability that lets root write anywhere (CAP_DAC_OVERRIDE) is
// set aside, and given back at the end. Without that capability nothing changes.
class PermissionsHold
{
public:
    PermissionsHold()
    {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        syscall(SYS_capset, &header_, reduced);
    }
    ~PermissionsHold() { syscall(SYS_capset, &header_, saved_); }
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
};

// Takes the write permission away from a file or a folder.
inline void make_read_only(const std::filesystem::path& path)
{
    using std::filesystem::perms;
    std::filesystem::permissions(path,
                                 perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
}

inline void make_writable(const std::filesystem::path& path)
{
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

// Another program's connection holding the database file under an exclusive lock, so no other
// connection reads or writes it, until release() or its end.
class ExclusiveLock
{
public:
    explicit ExclusiveLock(const std::string& file)
    {
        sqlite3_open(file.c_str(), &db_);
        locked_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ExclusiveLock()
    {
        release();
        sqlite3_close(db_);
    }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    bool locked() const { return locked_; }
    void release()
    {
        if (locked_)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        locked_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

// Overwrites every page of the database after its first one with bytes that are no page: the
// file still opens (its schema is on the first page), but reading its entries meets the damage.
inline void damage_pages_after_the_first(const std::string& file)
{
    constexpr std::size_t page_size = 4096;
    const auto size = std::filesystem::file_size(file);
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(static_cast<std::streamoff>(page_size));
    bytes << std::string(size - page_size, '\xA5');
}
