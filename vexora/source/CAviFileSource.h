// An AVI file on disk as the reader's byte source: opened for reading with every sharing mode,
// so a worklist may rename or delete the file while it is open, and closed by its owner as soon
// as the file is let go of.
#pragma once

#include <windows.h>

#include <string>

#include "CAviByteSource.h"

class CAviFileSource : public CAviByteSource
{
public:
    CAviFileSource();
    ~CAviFileSource() override;
    CAviFileSource(const CAviFileSource&) = delete;
    CAviFileSource& operator=(const CAviFileSource&) = delete;

    HRESULT Open(const std::wstring& path);
    void Close();

    uint64_t Size() const override { return m_size; }
    bool Read(uint64_t position, void* buffer, size_t size) override;

private:
    HANDLE m_file;
    uint64_t m_size;
};
