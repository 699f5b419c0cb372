#include "CTransaction.h"

CTransaction::CTransaction(ITorvex* pTorvex) : m_torvex(pTorvex)
{
    // A batch the filter cannot bracket still takes the change: the result is not needed.
    m_torvex->ChangeSettings(VARIANT_TRUE);
}

CTransaction::~CTransaction()
{
    m_torvex->ChangeSettings(VARIANT_FALSE);
}
