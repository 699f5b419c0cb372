// The holder of the toolkit's byte arrays gives back only what it took: one access however often
// the bytes are asked for, a copy of its own for a copied holder, and nothing given back for a
// variant it could not access.
#include <gtest/gtest.h>

#include "CKeldraSafeArray.h"

namespace {
SAFEARRAY* Bytes(ULONG count)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, count);
    EXPECT_NE(nullptr, array);
    return array;
}

void Fill(CKeldraSafeArray& holder, VARTYPE type, SAFEARRAY* array)
{
    VARIANT* variant = holder.Receive();
    V_VT(variant) = type;
    V_ARRAY(variant) = array;
}

TEST(SafeArray, BytesAreAccessedOnceAndACopyIsItsOwn)
{
    CKeldraSafeArray holder;
    SAFEARRAY* array = Bytes(5);
    Fill(holder, VT_ARRAY | VT_UI1, array);
    EXPECT_EQ(5u, holder.GetByteCount());
    const BYTE* data = holder.Access();
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(data, holder.Access());
    EXPECT_EQ(1u, array->cLocks);

    CKeldraSafeArray copy;
    copy.CopyFrom(holder);
    EXPECT_EQ(5u, copy.GetByteCount());
    const BYTE* copied = copy.Access();
    ASSERT_NE(nullptr, copied);
    EXPECT_NE(data, copied);
    EXPECT_EQ(1u, array->cLocks);
}

TEST(SafeArray, HolderWithoutAnAccessibleArrayGivesNothingBack)
{
    // A borrowed array stays the caller's: never accessed, never cleared by the holder.
    SAFEARRAY* borrowed = Bytes(3);
    {
        CKeldraSafeArray empty;
        EXPECT_EQ(nullptr, empty.Access());
        EXPECT_EQ(0u, empty.GetByteCount());

        CKeldraSafeArray number;
        VARIANT* variant = number.Receive();
        V_VT(variant) = VT_I4;
        V_I4(variant) = 7;
        EXPECT_EQ(nullptr, number.Access());
        EXPECT_EQ(0u, number.GetByteCount());

        CKeldraSafeArray noArray;
        Fill(noArray, VT_ARRAY | VT_UI1, nullptr);
        EXPECT_EQ(nullptr, noArray.Access());
        EXPECT_EQ(0u, noArray.GetByteCount());

        CKeldraSafeArray byReference;
        VARIANT* reference = byReference.Receive();
        V_VT(reference) = VT_BYREF | VT_ARRAY | VT_UI1;
        V_ARRAYREF(reference) = &borrowed;
        EXPECT_EQ(nullptr, byReference.Access());
    }
    EXPECT_EQ(0u, borrowed->cLocks);
    EXPECT_HRESULT_SUCCEEDED(SafeArrayDestroy(borrowed));
}
} // namespace
