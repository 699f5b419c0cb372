// One batch of changes to the screen capture filter's settings: the filter holds its frames
// while the scope lives and rebuilds its media type once when it ends, on every path out. Batches
// nest: inside an outer one, only the outer end rebuilds.
#pragma once

#include "RefPtr.h"
#include "TorvexE.h"

class CTransaction
{
public:
    explicit CTransaction(ITorvex* pTorvex);
    CTransaction(const CTransaction&) = delete;
    CTransaction& operator=(const CTransaction&) = delete;
    virtual ~CTransaction();

private:
    RefPtr<ITorvex> m_torvex;
};
