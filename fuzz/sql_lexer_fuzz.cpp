// The SQL lexer on any text: the tokens put back together are the text itself, none is
// empty, and a parameter token starts with its colon. And the statement shapes read from its
// tokens: the outer SELECT * FROM ( ... ) left out keeps the tokens in between as they were,
// a DISTINCT left out is that one word, and the parts of a union come only with that outer
// SELECT.

#include "fuzz_support.h"

#include "platform/db/sql_lexer.h"
#include "platform/db/sql_union.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace r14::fuzz;
    const QString text = textOf(data, size);
    const r14::db::SqlTokens tokens = r14::db::tokenizeSql(text);
    for (const r14::db::SqlToken& token : tokens) {
        require(!token.text.isEmpty(), "no token is empty", [&] { return text; });
        if (token.kind == r14::db::SqlToken::Param)
            require(token.text.startsWith(u':'), "a parameter starts with its colon",
                    [&] { return token.text; });
    }
    const QString joined = r14::db::joinTokens(tokens);
    require(joined == text, "the tokens join back to the text",
            [&] { return QStringLiteral("in:  %1\nout: %2").arg(text, joined); });

    const r14::db::SqlTokens unwrapped = r14::db::withoutOuterSelectAll(tokens);
    const bool wasWrapped = unwrapped.size() != tokens.size();
    require(!wasWrapped || unwrapped.size() + 5 <= tokens.size(),
            "an outer SELECT * FROM ( ... ) goes with at least its five tokens",
            [&] { return text; });
    require(r14::db::unionAllParts(text).isEmpty() || wasWrapped,
            "a statement read in parts is one read without its outer SELECT", [&] { return text; });
    if (const auto plain = r14::db::withoutDistinct(tokens)) {
        require(plain->size() + 1 == tokens.size(), "a DISTINCT left out is one token",
                [&] { return text; });
    }
    return 0;
}
