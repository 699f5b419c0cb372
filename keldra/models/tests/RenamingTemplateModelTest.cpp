#include <gtest/gtest.h>

#include "CArchive.h"
#include "CKeldraRenamingTemplateModel.h"
#include "CMemFile.h"
#include "RefPtr.h"

namespace {
RefPtr<CKeldraRenamingTemplateModel> NewModel()
{
    return RefPtr<CKeldraRenamingTemplateModel>(new CKeldraRenamingTemplateModel());
}

void Store(CKeldraRenamingTemplateModel& model, CMemFile& file)
{
    CArchive ar(&file, CArchive::store);
    model.Serialize(ar);
    ar.Close();
    file.SeekToBegin();
}

void Load(CKeldraRenamingTemplateModel& model, CMemFile& file)
{
    CArchive ar(&file, CArchive::load);
    model.Serialize(ar);
    ar.Close();
}

TEST(RenamingTemplateModel, NamesCountOnFromZero)
{
    RefPtr<CKeldraRenamingTemplateModel> model = NewModel();
    EXPECT_STREQ("Capture0", model->ApplyTemplate("Capture"));
    EXPECT_STREQ("Capture1", model->ApplyTemplate("Capture"));
    EXPECT_STREQ("Other2", model->ApplyTemplate("Other"));
}

TEST(RenamingTemplateModel, LoadingStartsTheCounterAgain)
{
    RefPtr<CKeldraRenamingTemplateModel> model = NewModel();
    CMemFile file;
    Store(*model, file);
    model->ApplyTemplate("a");
    model->ApplyTemplate("a");
    Load(*model, file);
    EXPECT_STREQ("b0", model->ApplyTemplate("b"));
}

TEST(RenamingTemplateModel, ArchiveHoldsTheTemplateTwoValuesAndTheOptions)
{
    RefPtr<CKeldraRenamingTemplateModel> model = NewModel();
    CMemFile file;
    Store(*model, file);
    // "<SRC><NUM>" with its one-byte length, two int32, 23 int32 and three empty strings.
    EXPECT_EQ(1u + 10u + 2u * 4u + 23u * 4u + 3u * 1u, file.GetLength());
    CMemFile again;
    Load(*model, file);
    Store(*model, again);
    ASSERT_EQ(file.GetLength(), again.GetLength());
}
} // namespace
