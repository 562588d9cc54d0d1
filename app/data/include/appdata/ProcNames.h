// The procedure names that error records carry, spelled as the program has always written them to
// the log (some differ from the procedure they stand for; users and support match logs on them).
#pragma once

#include <string_view>

namespace tarnwick::procname {

// Procedures of modules.
inline constexpr std::string_view kTranslate2Date = "Translate2Date";

// Record classes: market, sector, company.
inline constexpr std::string_view kClsMarketParseParameters = "clsMarket_ParseParameters";
// Every entry is an inline constexpr string_view, so all translation units share one definition
// and the text is fixed at compile time.
inline constexpr std::string_view kClsMarketInsertDB = "clsMarket_InsertDB";
inline constexpr std::string_view kClsMarketChangeDataTag = "clsMarket_ChangeDataTag";
inline constexpr std::string_view kClsMarketChangeNotesTag = "clsMarket_ChangeNotesTag";
inline constexpr std::string_view kClsCategoryParseParameters = "clsCategory_ParseParameters";
inline constexpr std::string_view kClsCategoryInsertDB = "clsCategory_InsertDB";
// The constant's name and its text are spelled differently: code uses the name, while the log
// carries the text exactly as written here.
inline constexpr std::string_view kClsCompanyParseParameters = "clsComapny_ParseParameters";
inline constexpr std::string_view kClsCompanyGetNotes = "clsCompany_GetNotes";

// A company's drawings kept in its row.
inline constexpr std::string_view kClsCompanySaveAnnotationDrawingInfo =
    "clsCompany_SaveAnnotationDrawingInfo";
// As with the other record-class entries, the text is the class name, an underscore, then the
// procedure.
inline constexpr std::string_view kClsCompanyGetAnnotationDrawingInfo = "clsCompany_GetAnnotationDrawingInfo";
inline constexpr std::string_view kClsCompanySaveDrawingObjectString = "clsCompany_SaveDrawingObjectString";
inline constexpr std::string_view kClsCompanyGetDrawingObjectProperties =
    "clsCompany_GetDrawingObjectProperties";
// "Boundries" appears in both the name and the text; renaming the constant is possible, but
// changing the text would change what the log shows.
inline constexpr std::string_view kClsCompanyCheckDrawingObjectBoundries =
    "clsCompany_CheckDrawingObjectBoundries";

// Record classes: prices, splits, notes, settings, templates, watch lists.
inline constexpr std::string_view kClsDailyDataParseParameters = "clsDailyData_ParseParameters";
inline constexpr std::string_view kClsDailyDataInsertDB = "clsDailyData_InsertDB";
inline constexpr std::string_view kClsDailyDataUpdateDB = "clsDailyData_UpdateDB";
inline constexpr std::string_view kClsSplitParseParameters = "clsSplit_ParseParameters";
inline constexpr std::string_view kClsSplitInsertDB = "clsSplit_InsertDB";
inline constexpr std::string_view kClsNoteUpdateDB = "clsNote_UpdateDB";
inline constexpr std::string_view kClsNoteParseParameters = "clsNote_ParseParameters";
inline constexpr std::string_view kClsNoteInsertDB = "clsNote_InsertDB";
inline constexpr std::string_view kClsSettingsUpdateDB = "clsSettings_UpdateDB";
inline constexpr std::string_view kClsTemplateInsertDB = "clsTemplate_InsertDB";
inline constexpr std::string_view kClsTemplateUpdateDB = "clsTemplate_UpdateDB";
inline constexpr std::string_view kClsTemplateDeleteDB = "clsTemplate_DeleteDB";
// The constant's name is plural, but its text "clsWL_GetItem" is singular; the log shows the
// singular form.
inline constexpr std::string_view kClsWLGetItems = "clsWL_GetItem";
inline constexpr std::string_view kClsWLInsertDB = "clsWL_InsertDB";
inline constexpr std::string_view kClsWLUpdateDB = "clsWL_UpdateDB";
// The name's "WLitem" and the text's "WLItem" differ only in case; the log uses the text.
inline constexpr std::string_view kClsWLAddWLitem = "clsWL_AddWLItem";
inline constexpr std::string_view kClsWLRemoveWLItem = "clsWL_RemoveWLItem";
inline constexpr std::string_view kClsWLDeleteDB = "clsWL_DeleteDB";

// Queries over the market database.
inline constexpr std::string_view kGetSplits = "GetSplits";
// The name and the text share the same spelling, so a search for either finds the other.
inline constexpr std::string_view kGetCompaniyInfo = "GetCompaniyInfo";
inline constexpr std::string_view kGetAllNotes = "GetAllNotes";
inline constexpr std::string_view kSearchCompanies = "SearchCompanies";

// Start-up.
inline constexpr std::string_view kCompactAtStart = "CompactAtStart";
// The name matches the IndexMarketDailyTables function in Schema.h. The kCompactAtStart entry
// above is what settleJournal in Compaction.cpp passes to WriteErrorLog.
inline constexpr std::string_view kIndexMarketDailyTables = "IndexMarketDailyTables";

// Data update and import.
inline constexpr std::string_view kProcessData = "ProcessData";
// kProcessData above is the procedure under which UpdateStreamProcessor::ProcessData logs its
// errors.
inline constexpr std::string_view kCheckFileValidty = "CheckFileValidty";
// BulkImport::GetDataFromFile logs its errors under this text.
inline constexpr std::string_view kGetDataFromFile = "GetDataFromFile";

// Windows.
inline constexpr std::string_view kFrmMainFormLoad = "frmMain Form_Load";

}  // namespace tarnwick::procname
