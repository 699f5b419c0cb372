/*
 * Expands a naming template into target names and stores the template with its options. The
 * template record, the options and the processor are globals here, so every model works on the
 * same ones, and constructing another puts the default template text back for all. The constructor
 * and a loading Serialize hand the options to the processor, and ApplyTemplate then needs only the
 * template text and that processor.
 */
#include "CKeldraRenamingTemplateModel.h"

#include "CArchive.h"
#include "CVxNamingTemplateProcessor.h"
#include "CVxStringDepository.h"
#include "RenamingOptions.h"

namespace {
const int kTemplateText = 0;
const int kCaptionText = 1;

const CVxStringDepository& RenamingTexts()
{
    static const CVxStringDepository texts{{kTemplateText, "<SRC><NUM>"}, {kCaptionText, "Rename Options"}};
    return texts;
}

// The process-wide template record.
struct RenamingTemplate
{
    CString caption;
    int valueA = 0;
    int valueB = 0;
    CString text;
    CString name = "FileName";
    int valueC = 0;
};

RenamingTemplate g_template;
RenamingOptions g_options;
CVxNamingTemplateProcessor g_processor;

// The option fields in their stored order.
template <class Archive, class Options>
void SerializeOptions(Archive& ar, Options& o)
{
    // The order is the stored format: moving or inserting a field makes existing archives load
    // into the wrong ones. The groups hold 5, 8, 10 and 3 fields, 26 in all.
    ar& o.numUseMask& o.numReserved& o.numMask& o.numStep& o.numStart;
    ar& o.alphaUseMask& o.alphaReserved& o.alphaMask& o.alphaStep& o.alphaStart& o.alphaUpperCase& o.alphaFirstLetter& o
        .alphaLastLetter;
    ar& o.alphaNumUseMask& o.alphaNumReserved& o.alphaNumMask& o.alphaNumStep& o.alphaNumStart& o.alphaNumUpperCase& o
        .alphaNumFirstLetter& o.alphaNumLastLetter& o.alphaNumFirstDigit& o.alphaNumLastDigit;
    ar& o.dateFormat& o.timeFormat& o.letterCase;
}

// Writes or reads each field in turn, as the archive's direction says.
class FieldArchive
{
public:
    explicit FieldArchive(CArchive& ar) : m_ar(ar) {}
    template <class T>
    FieldArchive& operator&(T& field)
    {
        if (m_ar.IsStoring())
        {
            m_ar << field;
        }
        else
        {
            m_ar >> field;
        }
        // Returning the archive itself lets one chained expression pass many fields, left to
        // right.
        return *this;
    }

private:
    CArchive& m_ar;
};
} // namespace

CKeldraRenamingTemplateModel::CKeldraRenamingTemplateModel()
{
    g_template.text = RenamingTexts().GetString(kTemplateText);
    g_template.caption = RenamingTexts().GetString(kCaptionText);
    g_template.valueA = 0;
    g_processor.SetOptions(g_options);
    g_processor.SetTagMask(CVxNamingTemplateProcessor::kAllTags);
}

CKeldraRenamingTemplateModel::~CKeldraRenamingTemplateModel() = default;

CString CKeldraRenamingTemplateModel::ApplyTemplate(const CString& sourceName)
{
    return g_processor.Process(g_template.text, sourceName);
}

void CKeldraRenamingTemplateModel::Serialize(CArchive& ar)
{
    FieldArchive fields(ar);
    // valueB goes before valueA, unlike in the record; both directions share this line, so they
    // agree.
    fields& g_template.text& g_template.valueB& g_template.valueA;
    SerializeOptions(fields, g_options);
    // Only loading changes the options; storing must leave the processor alone, since setting them
    // restarts its counters.
    if (ar.IsLoading())
    {
        g_processor.SetOptions(g_options);
    }
}
