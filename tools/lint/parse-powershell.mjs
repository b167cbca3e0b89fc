// Parses each PowerShell file named on the command line with the tree-sitter PowerShell grammar
// (its WebAssembly build: nothing to compile), and prints one JSON object: for each file, the
// places that do not parse ("faults": its line and text) and its Add-Type commands ("addTypes":
// its line and its parameters and arguments, each argument with the literal texts that it
// gives, or null where it is not made of literal texts). Ends with 0 once every file is parsed.
// usage: node parse-powershell.mjs FILE...
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { setFlagsFromString } from "node:v8";
import { Language, Parser } from "web-tree-sitter";

// V8's optimising compiler takes seconds over the grammar's WebAssembly, longer than the parse
// of every workflow with its baseline compiler alone.
setFlagsFromString("--liftoff-only");
await Parser.init();
const parser = new Parser();
const grammar = createRequire(import.meta.url).resolve(
    "tree-sitter-powershell/tree-sitter-powershell.wasm");
parser.setLanguage(await Language.load(grammar));

// The innermost nodes at or below NODE that the parser could not place or had to make up: an
// error that holds others starts where the parser lost its way, which may be far before them.
function faults(node) {
    const inner = [].concat(...node.children.map(faults));
    return inner.length === 0 && (node.type === "ERROR" || node.isMissing) ? [node] : inner;
}

function descendants(node) {
    return [node].concat(...node.children.map(descendants));
}

// A here-string's text lies between its first and its last line break.
function hereStringText(text) {
    return text.slice(text.indexOf("\n") + 1, text.lastIndexOf("\n"));
}

// The text of a string or a bare word that PowerShell takes as written, or null: an expandable
// string with a variable, a sub-expression or an escape in it is made only when it runs.
function literalText(node) {
    const text = node.text;
    switch (node.type) {
        case "generic_token":
            return /[$`]/.test(text) ? null : text;
        case "verbatim_string_characters":
            return text.slice(1, -1).replaceAll("''", "'");
        case "verbatim_here_string_characters":
            return hereStringText(text);
        case "expandable_string_literal":
            return node.namedChildCount > 0 || /[$`]/.test(text) ? null : text.slice(1, -1);
        case "expandable_here_string_literal":
            return node.namedChildCount > 0 || text.includes("`") ? null : hereStringText(text);
    }
    return node.childCount === 1 ? literalText(node.child(0)) : null;
}

// The literal texts of an argument: one, or those of a list of them (a, b); null otherwise.
function literalTexts(node) {
    if (node.type === "array_literal_expression" && node.namedChildCount > 1) {
        const texts = node.namedChildren.map(literalText);
        return texts.includes(null) ? null : texts;
    }
    const text = literalText(node);
    return text === null ? null : [text];
}

function commandName(command) {
    const name = command.children.find(
        (child) => child.type === "command_name" || child.type === "command_name_expr");
    return name ? name.text.split("\\").pop().toLowerCase() : "";
}

function addType(command) {
    const elements = command.children.find((child) => child.type === "command_elements");
    const parts = (elements ? elements.children : [])
        .filter((child) => child.type !== "command_argument_sep")
        .map((child) => child.type === "command_parameter"
            ? { parameter: child.text }
            : { argument: child.text, texts: literalTexts(child) });
    return { line: command.startPosition.row + 1, parts };
}

const parsed = {};
for (const file of process.argv.slice(2)) {
    const text = readFileSync(file, "utf8");
    const lines = text.split("\n");
    const root = parser.parse(text).rootNode;
    parsed[file] = {
        faults: faults(root).map((fault) => ({
            line: fault.startPosition.row + 1,
            text: lines[fault.startPosition.row].trim(),
        })),
        addTypes: descendants(root)
            .filter((node) => node.type === "command" && commandName(node) === "add-type")
            .map(addType),
    };
}
console.log(JSON.stringify(parsed));
