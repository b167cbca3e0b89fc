// Parses each PowerShell file named on the command line with the tree-sitter PowerShell grammar
// (its WebAssembly build: nothing to compile), and prints FILE:LINE: TEXT for each place that
// does not parse. Ends with 1 where there is one.
// usage: node parse-powershell.mjs FILE...
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { Language, Parser } from "web-tree-sitter";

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

let status = 0;
for (const file of process.argv.slice(2)) {
    const text = readFileSync(file, "utf8");
    const lines = text.split("\n");
    for (const fault of faults(parser.parse(text).rootNode)) {
        const row = fault.startPosition.row;
        console.log(`${file}:${row + 1}: ${lines[row].trim()}`);
        status = 1;
    }
}
process.exit(status);
