// A folder of its own in the temporary folder for a test's cache files, removed with what it
// holds when the test ends; the cache file's bytes are written and read through it. The file's
// path is joined as the cache joins it (with a backslash, which on the host makes a sibling of
// the folder rather than a file inside it: both go at the end).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "CVxFileUtility.h"

class CacheFileFolder
{
public:
    CacheFileFolder()
    {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() / ("kova-cache-" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~CacheFileFolder()
    {
        std::error_code ignored;
        std::filesystem::remove(File(), ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    CacheFileFolder(const CacheFileFolder&) = delete;
    CacheFileFolder& operator=(const CacheFileFolder&) = delete;

    std::string Folder() const { return m_path.string(); }
    std::string File() const
    {
        return static_cast<const char*>(CVxFileUtility().CombinePath(Folder().c_str(), "Cache.mcc"));
    }

    void Write(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> Read() const
    {
        std::ifstream in(File(), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};
