/*
 * Translates one line of SQL from the server into SQLite's dialect and runs it under a confinement
 * that admits only known market tables and a fixed list of built-in functions. The line is
 * tokenized and held to exactly one SELECT, INSERT, UPDATE or DELETE. It is then rewritten token
 * by token: DELETE * is dropped, the minus of a -1 given to a Boolean column is dropped, TRUE and
 * FALSE become 1 and 0, text is requoted, names are bracketed and #y-m-d# literals become ISO
 * text. Refusals travel as SqlRefusal, come back as text in TranslatedSql, and RunServerSql turns
 * them, like engine errors, into AppError.
 */
#include "appdata/update/ServerSql.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "SqlTokenizer.h"
#include "appdata/AppError.h"
#include "appdata/AsciiLower.h"
#include "appdata/LogText.h"
#include "appdata/Schema.h"
#include "db/Connection.h"
#include "db/Error.h"

namespace tarnwick {

namespace {

using Tokens = std::vector<SqlToken>;

// Case-insensitive through AsciiLower, so Company and COMPANY are the same name.
bool sameName(std::string_view a, std::string_view b) {
    return AsciiLower(a) == AsciiLower(b);
}

// Any MARKETDAILY<number> name maps to the shared daily definition, and other names are matched
// case-insensitively. An unknown name gives nullptr.
const TableDef* findTable(std::string_view name) {
    if (IsMarketDailyTableName(name)) {
        return &MarketDailyTable();
    }
    for (const TableDef& table : MarketTables()) {
        if (sameName(table.name, name)) {
            return &table;
        }
    }
    return nullptr;
}

// Looks through every known table, not the table the statement uses, so a name that is Boolean in
// any table, such as isDELETED, counts everywhere.
bool isBooleanColumnName(std::string_view name) {
    const auto inTable = [&](const TableDef& table) {
        return std::ranges::any_of(table.columns, [&](const Column& column) {
            return column.type == ColumnType::Boolean && sameName(column.name, name);
        });
    };
    return inTable(MarketDailyTable()) || std::ranges::any_of(MarketTables(), inTable);
}

bool isNameToken(const SqlToken& token) {
    return token.kind == SqlTokenKind::Word || token.kind == SqlTokenKind::Name;
}

// Built-in functions a data statement of the server may need; none reaches outside the database.
constexpr std::array<std::string_view, 32> kAllowedFunctions = {
    "abs",       "avg", "coalesce", "count",     "date",   "datetime", "glob",     "group_concat",
    "ifnull",    "iif", "instr",    "julianday", "length", "like",     "lower",    "ltrim",
    "max",       "min", "nullif",   "replace",   "round",  "rtrim",    "strftime", "substr",
    "substring", "sum", "time",     "total",     "trim",   "typeof",   "upper",    "unicode",
};

// ---- translation steps ----

void requireOneDataStatement(Tokens& tokens) {
    // Trailing semicolons are removed first, so DELETE FROM t;; counts as one statement, while a
    // semicolon anywhere else is refused.
    while (!tokens.empty() && tokens.back().isSymbol(";")) {
        tokens.pop_back();
    }
    if (std::ranges::any_of(tokens, [](const SqlToken& t) { return t.isSymbol(";"); })) {
        throw SqlRefusal("the line holds more than one statement");
    }
    if (tokens.empty()) {
        throw SqlRefusal("the line holds no statement");
    }
    const SqlToken& first = tokens.front();
    if (!first.isWord("SELECT") && !first.isWord("INSERT") && !first.isWord("UPDATE") &&
        !first.isWord("DELETE")) {
        throw SqlRefusal("only SELECT, INSERT, UPDATE and DELETE are run");
    }
}

// DELETE * FROM t and DELETE t.* FROM t name no columns in the engine's dialect.
void dropDeleteStar(Tokens& tokens) {
    // The size check comes before any indexing into tokens.
    if (!tokens.front().isWord("DELETE") || tokens.size() < 3) {
        return;
    }
    // DELETE * FROM Split ... loses the star; DELETE Split.* FROM Split ... loses the three tokens
    // of Split.*.
    if (tokens[1].isSymbol("*") && tokens[2].isWord("FROM")) {
        tokens.erase(tokens.begin() + 1);
    } else if (tokens.size() >= 5 && isNameToken(tokens[1]) && tokens[2].isSymbol(".") &&
               tokens[3].isSymbol("*") && tokens[4].isWord("FROM")) {
        tokens.erase(tokens.begin() + 1, tokens.begin() + 4);
    }
}

// "- 1" standing alone as a value at `at`: followed by the end, a comma, a closing parenthesis or
// a word (AND, WHERE, ...), not by an operator that would make it part of a larger expression.
bool isLoneMinusOne(const Tokens& tokens, std::size_t at) {
    // In x = - 1 AND ..., the pair is lone; in - 1 + 2 it is not, because a symbol other than a
    // comma or closing parenthesis follows.
    if (at + 1 >= tokens.size() || !tokens[at].isSymbol("-") ||
        !tokens[at + 1].is(SqlTokenKind::Number, "1")) {
        return false;
    }
    const std::size_t after = at + 2;
    return after == tokens.size() || tokens[after].isSymbol(",") || tokens[after].isSymbol(")") ||
           tokens[after].kind == SqlTokenKind::Word;
}

// Marks the "-" of a -1 that is a Boolean column's value, which the emitter then leaves out.
void markBooleanComparisons(const Tokens& tokens, std::vector<bool>& dropped) {
    // The bound i + 3 < size guarantees that the name, the operator, the minus and the 1 all
    // exist. isDELETED = -1 is emitted as isDELETED = 1, since only the minus is marked.
    for (std::size_t i = 0; i + 3 < tokens.size(); ++i) {
        const SqlToken& op = tokens[i + 1];
        const bool comparison =
            op.isSymbol("=") || op.isSymbol("==") || op.isSymbol("<>") || op.isSymbol("!=");
        if (isNameToken(tokens[i]) && isBooleanColumnName(tokens[i].text) && comparison &&
            isLoneMinusOne(tokens, i + 2)) {
            dropped[i + 2] = true;
        }
    }
}

// The columns an INSERT names, or those of its table in order when it names none; `at` ends past
// them.
std::optional<std::vector<std::string>> insertColumns(const Tokens& tokens, std::size_t& at) {
    // Skips to INTO; when no name follows it, there is nothing to match and nullopt is returned.
    while (at < tokens.size() && !tokens[at].isWord("INTO")) {
        ++at;
    }
    if (at + 1 >= tokens.size() || !isNameToken(tokens[at + 1])) {
        return std::nullopt;
    }
    at += 1;
    // For a qualified main.table, the position moves to the table part before the lookup.
    if (at + 2 < tokens.size() && tokens[at + 1].isSymbol(".") && isNameToken(tokens[at + 2])) {
        at += 2;  // main.table
    }
    const TableDef* table = findTable(tokens[at].text);
    ++at;
    std::vector<std::string> columns;
    // An explicit column list is used as written, even for a table findTable does not know, and at
    // ends past the closing parenthesis.
    if (at < tokens.size() && tokens[at].isSymbol("(")) {
        for (++at; at < tokens.size() && !tokens[at].isSymbol(")"); ++at) {
            if (isNameToken(tokens[at])) {
                columns.push_back(tokens[at].text);
            }
        }
        ++at;
        return columns;
    }
    // With no column list and an unknown table, no position can be matched to a column, so no
    // value is marked.
    if (table == nullptr) {
        return std::nullopt;
    }
    for (const Column& column : table->columns) {
        columns.emplace_back(column.name);
    }
    return columns;
}

// INSERT INTO t (a, b) VALUES (x, -1), (...): a -1 in the place of a Boolean column.
void markBooleanInsertValues(const Tokens& tokens, std::vector<bool>& dropped) {
    if (!tokens.front().isWord("INSERT")) {
        return;
    }
    std::size_t at = 1;
    const auto columns = insertColumns(tokens, at);
    if (!columns || at >= tokens.size() || !tokens[at].isWord("VALUES")) {
        return;
    }
    // depth counts parentheses. column resets to 0 at each row's opening parenthesis and rises at
    // each top-level comma. With columns (ID, isDELETED) and VALUES (5, -1), (6, -1), both -1
    // values sit at column 1 and lose their minus.
    int depth = 0;
    std::size_t column = 0;
    for (++at; at < tokens.size(); ++at) {
        const SqlToken& token = tokens[at];
        if (token.isSymbol("(")) {
            if (++depth == 1) {
                column = 0;
            }
        } else if (token.isSymbol(")")) {
            --depth;
        } else if (depth == 1 && token.isSymbol(",")) {
            ++column;
        }
        // A value starts right after "(" or "," at depth 1. at - 1 is always valid, since the loop
        // begins after VALUES.
        const bool startsValue = depth == 1 && (tokens[at - 1].isSymbol("(") || tokens[at - 1].isSymbol(","));
        if (startsValue && column < columns->size() && isBooleanColumnName((*columns)[column]) &&
            isLoneMinusOne(tokens, at)) {
            dropped[at] = true;
        }
    }
}

// Each single quote is doubled, so O'Neil becomes 'O''Neil'.
std::string quotedText(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') {
            out += '\'';
        }
    }
    return out + "'";
}

// A name holding "]" cannot be closed in the bracket form, so it is refused.
std::string bracketedName(std::string_view name) {
    if (name.find(']') != std::string_view::npos) {
        throw SqlRefusal("a name holds \"]\"");
    }
    return "[" + std::string(name) + "]";
}

// The whole part must be digits, non-empty and at most four characters, or the literal is refused.
int datePart(std::string_view text) {
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || text.size() > 4) {
        throw SqlRefusal("the date #" + std::string(text) + "# cannot be translated");
    }
    return value;
}

// #y-m-d# as the stored date text.
std::string dateText(std::string_view literal) {
    // Exactly two hyphens are required: a third hyphen, or fewer than two, is refused before any
    // part is parsed.
    const std::size_t first = literal.find('-');
    const std::size_t second = first == std::string_view::npos ? first : literal.find('-', first + 1);
    const auto refused = [&] {
        return SqlRefusal("the date #" + std::string(literal) + "# cannot be translated");
    };
    if (second == std::string_view::npos || literal.find('-', second + 1) != std::string_view::npos) {
        throw refused();
    }
    try {
        const db::Date date{std::chrono::year(datePart(literal.substr(0, first))),
                            std::chrono::month(static_cast<unsigned>(
                                datePart(literal.substr(first + 1, second - first - 1)))),
                            std::chrono::day(static_cast<unsigned>(datePart(literal.substr(second + 1))))};
        // A date that parses but that db::isStorableDate rejects is refused. The catch rebuilds
        // the refusal so that the message quotes the whole literal.
        if (!db::isStorableDate(date)) {
            throw refused();
        }
        return "'" + db::formatIsoDate(date) + "'";
    } catch (const SqlRefusal&) {
        throw refused();
    }
}

// Words other than TRUE and FALSE, and every number and symbol, are emitted unchanged.
std::string emitted(const SqlToken& token) {
    switch (token.kind) {
        case SqlTokenKind::Word:
            if (token.isWord("TRUE")) {
                return "1";
            }
            return token.isWord("FALSE") ? "0" : token.text;
        case SqlTokenKind::Text:
            return quotedText(token.text);
        case SqlTokenKind::Name:
            return bracketedName(token.text);
        case SqlTokenKind::DateLiteral:
            return dateText(token.text);
        case SqlTokenKind::Number:
        case SqlTokenKind::Symbol:
            break;
    }
    return token.text;
}

// Tokens are joined with single spaces, so the output's spacing differs from the input; an
// unmarked - 1 stays as two tokens.
std::string translate(std::string_view line) {
    Tokens tokens = TokenizeSql(line);
    requireOneDataStatement(tokens);
    dropDeleteStar(tokens);
    // Built after dropDeleteStar has erased tokens, so there is one flag per remaining token.
    std::vector<bool> dropped(tokens.size(), false);
    markBooleanComparisons(tokens, dropped);
    markBooleanInsertValues(tokens, dropped);
    std::string sql;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (dropped[i]) {
            continue;
        }
        if (!sql.empty()) {
            sql += ' ';
        }
        sql += emitted(tokens[i]);
    }
    return sql;
}

}  // namespace

// A SqlRefusal becomes refusal text with empty SQL; any other exception passes through to the
// caller.
TranslatedSql TranslateServerSql(std::string_view line) {
    try {
        return {translate(line), {}};
    } catch (const SqlRefusal& refusal) {
        return {{}, refusal.what()};
    }
}

// Built once on first use. Tables pass when findTable knows them, which covers every market's
// daily table. Function names are compared in lower case against kAllowedFunctions.
const db::Confinement& MarketConfinement() {
    static const db::Confinement rules{
        [](std::string_view table) { return findTable(table) != nullptr; },
        [](std::string_view function) {
            return std::ranges::find(kAllowedFunctions, AsciiLower(function)) != kAllowedFunctions.end();
        },
    };
    return rules;
}

// A refusal throws before the engine sees anything. An engine error keeps its number, and both
// messages quote the original line.
void RunServerSql(db::Connection& connection, std::string_view line) {
    const TranslatedSql translated = TranslateServerSql(line);
    if (!translated.refusal.empty()) {
        throw AppError(db::errnum::kProvider,
                       "The statement \"" + LogQuote(line) + "\" was not run: " + translated.refusal + ".");
    }
    try {
        connection.executeConfined(translated.sql, MarketConfinement());
    } catch (const db::Error& e) {
        throw AppError(e.number(),
                       "The statement \"" + LogQuote(line) + "\" was not run: " + LogQuote(e.description()));
    }
}

}  // namespace tarnwick
