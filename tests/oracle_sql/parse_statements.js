#!/usr/bin/env node
// Reads a statement trace of the library (R14_SQL_TRACE) and parses every distinct statement
// with an Oracle PL/SQL grammar; checks that every function or package called is one of the
// names allowed (one per line in the second file, dotted names for stored objects).
// Prints each problem with its statement and exits 1 when there is any.
//
//   node parse_statements.js TRACE ALLOWED_FUNCTIONS
//
// The grammar comes from node_modules found through NODE_PATH.
'use strict';

const fs = require('fs');
const { CharStreams, CommonTokenStream } = require('antlr4ts');
const { ParseTreeWalker } = require('antlr4ts/tree/ParseTreeWalker');
const plsql = 'antlr4ts-sql/dist/src/grammar-output/plsql/';
const { PlSqlLexer } = require(plsql + 'PlSqlLexer');
const P = require(plsql + 'PlSqlParser');

// Forms Oracle documents that this grammar does not parse; nothing else belongs here.
const EXEMPTIONS = [
    {
        pattern: /^SET\s+ROLE\s+\w+\s+IDENTIFIED\s+BY\s+\w+$/i,
        reason: 'the grammar has SET ROLE only without IDENTIFIED BY (Oracle SQL Reference, SET ROLE)',
    },
    {
        pattern: /\b\w+\s*\.\s*\w+\s*\.\s*\w+\s*$/,
        reason: 'the grammar ends a statement after two parts of a three-part name that ends it '
            + '(a stored function called without arguments, Oracle PL/SQL Reference, subprogram invocation)',
    },
];

// The trace puts the role password's place as <secret>; any identifier stands in for it.
const SECRET_STAND_IN = 'ROLE_PASSWORD';

// The distinct statements of the trace. A run the embedded database refused is left out: it
// failed here already (the suites run invalid texts on purpose to test the error paths), so it
// is no statement that only the dialect lets through.
function statementsOf(traceText) {
    const statements = new Set();
    let refused = 0;
    let lines = [];
    let failed = false;
    for (const line of traceText.split('\n')) {
        if (line === '/') {
            if (failed)
                ++refused;
            else
                statements.add(lines.join('\n').trim());
            lines = [];
            failed = false;
        } else if (line.startsWith('-- ')) {
            failed = failed || line.startsWith('-- error: ');
        } else {
            lines.push(line);
        }
    }
    return { statements: [...statements].filter((s) => s.length > 0), refused };
}

class UpperCaseStream {
    constructor(stream) {
        this.stream = stream;
    }
    LA(i) {
        const c = this.stream.LA(i);
        return c <= 0 ? c : String.fromCodePoint(c).toUpperCase().codePointAt(0);
    }
    consume() { this.stream.consume(); }
    mark() { return this.stream.mark(); }
    release(marker) { this.stream.release(marker); }
    seek(index) { this.stream.seek(index); }
    getText(interval) { return this.stream.getText(interval); }
    get index() { return this.stream.index; }
    get size() { return this.stream.size; }
    get sourceName() { return this.stream.sourceName; }
}

class ErrorCollector {
    constructor() {
        this.errors = [];
    }
    syntaxError(recognizer, offendingSymbol, line, column, msg) {
        const shortened = msg.length > 160 ? `${msg.slice(0, 160)}...` : msg;
        this.errors.push(`line ${line}:${column} ${shortened}`);
    }
}

function idsOf(ctx) {
    return ctx.id_expression().map((id) => id.text.replace(/"/g, '').toUpperCase());
}

// Collects every called name: built-ins the grammar knows by keyword, named calls with an
// argument list, procedure calls and stored functions called without parentheses (three-part
// names, which no column reference of ours has).
class CallCollector {
    constructor() {
        this.names = new Set();
    }
    enterString_function(ctx) {
        this.names.add(ctx.start.text.toUpperCase());
    }
    enterNumeric_function(ctx) {
        this.names.add(ctx.start.text.toUpperCase());
    }
    enterOther_function(ctx) {
        this.names.add(ctx.start.text.toUpperCase());
    }
    enterRoutine_name(ctx) {
        this.names.add(ctx.text.replace(/"/g, '').toUpperCase());
    }
    enterGeneral_element(ctx) {
        const parts = ctx.general_element_part();
        let ids = [];
        for (const part of parts) {
            ids = ids.concat(idsOf(part));
            if (part.function_argument()) {
                this.names.add(ids.join('.'));
                return;
            }
        }
        if (ids.length >= 3)
            this.names.add(ids.join('.'));
    }
}

function check(statement, allowed) {
    const text = statement.split('<secret>').join(SECRET_STAND_IN);
    const exemption = EXEMPTIONS.find((e) => e.pattern.test(text));
    if (exemption)
        return [];
    const errors = new ErrorCollector();
    const lexer = new PlSqlLexer(new UpperCaseStream(CharStreams.fromString(text)));
    lexer.removeErrorListeners();
    lexer.addErrorListener(errors);
    const parser = new P.PlSqlParser(new CommonTokenStream(lexer));
    parser.removeErrorListeners();
    parser.addErrorListener(errors);
    const tree = parser.sql_script();
    if (errors.errors.length > 0)
        return errors.errors.map((e) => `syntax error: ${e}`);
    // Statements follow one another without separators in a script: a text that reads as two
    // was not understood as the one statement it is.
    const units = tree.children.filter((c) => c instanceof P.Unit_statementContext || c instanceof P.Sql_plus_commandContext);
    if (units.length !== 1)
        return [`reads as ${units.length} statements: ${units.map((u) => u.text).join(' | ')}`];
    const calls = new CallCollector();
    ParseTreeWalker.DEFAULT.walk(calls, tree);
    return [...calls.names].filter((n) => !allowed.has(n)).map((n) => `not an Oracle built-in or host object: ${n}`);
}

function main() {
    const [tracePath, allowedPath] = process.argv.slice(2);
    if (!tracePath || !allowedPath) {
        console.error('usage: parse_statements.js TRACE ALLOWED_FUNCTIONS');
        return 2;
    }
    const { statements, refused } = statementsOf(fs.readFileSync(tracePath, 'utf8'));
    const allowed = new Set(fs.readFileSync(allowedPath, 'utf8').split('\n').map((s) => s.trim().toUpperCase()).filter(Boolean));
    let failed = 0;
    for (const statement of statements) {
        const problems = check(statement, allowed);
        if (problems.length === 0)
            continue;
        ++failed;
        console.log(`${problems.join('\n')}\n${statement}\n/\n`);
    }
    console.log(`${statements.length} distinct statements, ${failed} with problems `
        + `(${refused} runs refused by the embedded database left out)`);
    return failed === 0 ? 0 : 1;
}

process.exitCode = main();
