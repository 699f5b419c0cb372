/*
 * Pins how the exception family behaves when it is copied, thrown and caught. Copies must own
 * their text and keep their code, a rethrow must keep the concrete type, and a handler for the
 * root class must catch the derived kinds. The family is thrown by value, apart from the
 * framework's exceptions, which are caught by pointer.
 */
#include <gtest/gtest.h>

#include "CException.h"
#include "CVxExceptionKinds.h"
#include "CVxHRFailedException.h"

TEST(ExceptionTest, EmptyTextIsNotNull)
{
    CVxException e("");
    ASSERT_NE(nullptr, e.GetText());
    EXPECT_STREQ("", e.GetText());
}

TEST(ExceptionTest, CopiesKeepTypeTextAndCode)
{
    CVxNoInterfaceException original("multimedia library");
    CVxNoInterfaceException copy(original);
    EXPECT_STREQ("multimedia library", copy.GetText());
    EXPECT_NE(original.GetText(), copy.GetText()); // each owns its text

    CVxInvalidArgumentException assigned("old");
    assigned = CVxInvalidArgumentException("new");
    // The temporary is gone by now, so the text read here has to be the assigned object's own
    // copy.
    EXPECT_STREQ("new", assigned.GetText());

    CVxHRFailedException failed(static_cast<HRESULT>(0x80040216));
    CVxHRFailedException failedCopy(failed);
    EXPECT_EQ(static_cast<HRESULT>(0x80040216), failedCopy.GetHResult());
    EXPECT_STREQ("An object or name was not found.", failedCopy.GetText());

    // Rethrown copies keep the concrete type.
    try
    {
        try
        {
            throw failed;
        }
        catch (...)
        {
            // A bare throw passes on the same exception object, so the concrete type and its code
            // reach the outer handler.
            throw;
        }
    }
    catch (const CVxHRFailedException& e)
    {
        EXPECT_EQ(static_cast<HRESULT>(0x80040216), e.GetHResult());
    }
}

TEST(ExceptionTest, RootHandlerCatchesEveryKind)
{
    // Gives false only when the thrower returns normally. An exception outside the family escapes
    // the lambda and fails the test.
    auto caughtByRoot = [](auto thrower) {
        try
        {
            thrower();
        }
        catch (const CVxException&)
        {
            return true;
        }
        return false;
    };
    EXPECT_TRUE(caughtByRoot([] { throw CVxUserAbortException(""); }));
    EXPECT_TRUE(caughtByRoot([] { throw CVxSecurityServicesException("denied"); }));
    EXPECT_TRUE(caughtByRoot([] { throw CVxHRFailedException(E_FAIL); }));
    EXPECT_TRUE(caughtByRoot([] { throw CVxExtensionNotInitializedException(""); }));
}

TEST(ExceptionTest, FrameworkHandlerDoesNotCatchTheFamily)
{
    bool reachedFrameworkHandler = false;
    bool reachedOuter = false;
    try
    {
        try
        {
            throw CVxInternalException("state");
        }
        catch (CException* e)
        {
            // A pointer handler cannot match an object thrown by value, so this stays unreached
            // and the exception goes on to the outer try.
            reachedFrameworkHandler = true;
            e->Delete();
        }
    }
    catch (const CVxInternalException& e)
    {
        reachedOuter = true;
        EXPECT_STREQ("state", e.GetText());
    }
    EXPECT_FALSE(reachedFrameworkHandler);
    EXPECT_TRUE(reachedOuter);
}
