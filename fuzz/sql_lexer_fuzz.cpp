// The SQL lexer on any text: the tokens put back together are the text itself, none is
// empty, and a parameter token starts with its colon.

#include "fuzz_support.h"

#include "platform/db/sql_lexer.h"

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
    return 0;
}
