/*
 * Collects paths, packs them into null-separated blocks and hands these to SHFileOperationA
 * through one structure kept for the object's life. The window and flags in it stay between runs,
 * while Run sets the other fields it needs each time. The path lists are not emptied by a run, so
 * a second call works on the same paths unless SetSources replaces the sources.
 */
#include "CVxShellFileOperation.h"

#include <cstring>

#include "VxFileFunctions.h"

CVxShellFileOperation::CVxShellFileOperation(HWND owner)
{
    std::memset(&m_operation, 0, sizeof(m_operation));
    m_operation.hwnd = owner;
    m_operation.fFlags = kDefaultFlags;
}

CVxShellFileOperation::~CVxShellFileOperation()
{
    std::memset(&m_operation, 0, sizeof(m_operation));
    m_sources.RemoveAll();
    m_destinations.RemoveAll();
}

BOOL CVxShellFileOperation::SetFlags(FILEOP_FLAGS flags)
{
    m_operation.fFlags = flags;
    return TRUE;
}

BOOL CVxShellFileOperation::AddSource(const CString& path)
{
    try
    {
        m_sources.Add(path);
        return TRUE;
    }
    catch (...)
    {
        return FALSE;
    }
}

BOOL CVxShellFileOperation::AddDestination(const CString& path)
{
    try
    {
        m_destinations.Add(path);
        return TRUE;
    }
    catch (...)
    {
        return FALSE;
    }
}

BOOL CVxShellFileOperation::SetSources(const CStringArray& paths)
{
    try
    {
        m_sources.Copy(paths);
        return TRUE;
    }
    catch (...)
    {
        return FALSE;
    }
}

int CVxShellFileOperation::Run(UINT function, const char* from, const char* to)
{
    m_operation.wFunc = function;
    m_operation.pFrom = from;
    m_operation.pTo = to;
    // Cleared so that an abort in an earlier run is not reported for this one.
    m_operation.fAnyOperationsAborted = FALSE;
    m_operation.hNameMappings = nullptr;
    m_operation.lpszProgressTitle = nullptr;
    int result = ::SHFileOperationA(&m_operation);
    // The blocks belong to the calling method and are freed when it returns, so the member must
    // not keep their addresses.
    m_operation.pFrom = nullptr;
    m_operation.pTo = nullptr;
    return result;
}

int CVxShellFileOperation::Rename()
{
    // Both blocks must outlive Run. A failed allocation here throws, unlike in the methods that
    // add paths.
    std::unique_ptr<char[]> from = BuildDoubleNulList(m_sources);
    std::unique_ptr<char[]> to = BuildDoubleNulList(m_destinations);
    return Run(FO_RENAME, from.get(), to.get());
}

int CVxShellFileOperation::Delete()
{
    std::unique_ptr<char[]> from = BuildDoubleNulList(m_sources);
    return Run(FO_DELETE, from.get(), nullptr);
}
