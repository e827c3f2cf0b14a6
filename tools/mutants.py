"""The mutants of one C++ source: each a small change that a good suite notices.

A mutant is (offset, length, replacement, kind). The lexer is only as deep
as the operators need: it skips comments, literals and preprocessor lines,
and tells code blocks from namespaces, types and initialisers, so that the
statement deletions land inside function bodies.
"""

import re
from dataclasses import dataclass

TOKEN = re.compile(r"""
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<preprocessor>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<string>(?:u8|[uUL])?R"(?P<delimiter>[^(\s]*)\(.*?\)(?P=delimiter)"|(?:u8|[uUL])?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:u8|[uUL])?'(?:\\.|[^'\\\n])*')
  | (?P<number>0[xX][0-9a-fA-F']+[uUlL]*|\d[\d']*(?:\.\d*)?(?:[eE][+-]?\d+)?[uUlLfF]*)
  | (?P<name>[A-Za-z_]\w*)
  | (?P<operator><<=|>>=|->\*?|\+\+|--|<<|>>|<=|>=|==|!=|&&|\|\||\+=|-=|\*=|/=|%=|&=|\|=|\^=|::|\.\.\.|[-+*/%<>=!&|^~?:;,.(){}\[\]#])
""", re.VERBOSE | re.DOTALL | re.MULTILINE)

# Names after which '*' or '&' declares a pointer or reference.
TYPE_WORDS = {"char", "int", "void", "const", "unsigned", "signed", "long", "short", "bool",
              "auto", "size_t", "uint8_t", "uint16_t", "uint32_t", "uint64_t", "int64_t",
              "ssize_t", "off_t", "DWORD", "BOOL", "UINT", "LPSTR", "LPCSTR", "HANDLE",
              "__m128i", "__m256i", "uint8x16_t", "poly64x2_t", "FILE", "DIR", "stat"}
KEYWORDS_BEFORE_VALUE = {"return", "case", "sizeof", "throw", "co_return", "else", "do"}
STATEMENT_KEYWORDS = {"if", "for", "while", "switch", "return", "case", "default", "break",
                      "continue", "else", "do", "goto", "using", "typedef", "static_assert",
                      "namespace", "template", "struct", "class", "enum", "union"}
DECLARATION = re.compile(
    r"^(?:(?:const|constexpr|static|thread_local|unsigned|signed|volatile|struct|alignas\([^)]*\))\s+)*"
    r"[A-Za-z_][\w:]*(?:\s*<[^;]*>)?[\s*&]+(?:const\s+)?[A-Za-z_]\w*\s*(?:=|;|\[|\{|\(|,|:)")
TEMPLATE_ARGUMENTS = re.compile(r"<[\w:\s,*&<>]*>")

SWAPS = {
    "<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "==",
    "+": "-", "-": "+", "*": "/", "/": "*", "%": "*",
    "+=": "-=", "-=": "+=", "*=": "/=", "/=": "*=", "++": "--", "--": "++",
    "<<": ">>", ">>": "<<", "&&": "||", "||": "&&",
}
RELATIONAL = {"<", "<=", ">", ">=", "==", "!="}
RETURN_SWAPS = {"true": "false", "false": "true", "0": "1", "1": "0", "-1": "0"}


@dataclass(frozen=True)
class Mutant:
    file: str
    offset: int
    length: int
    replacement: str
    kind: str

    def apply(self, text: str) -> str:
        return text[:self.offset] + self.replacement + text[self.offset + self.length:]

    def line(self, text: str) -> int:
        return text.count("\n", 0, self.offset) + 1


@dataclass
class Token:
    kind: str
    text: str
    start: int

    @property
    def end(self) -> int:
        return self.start + len(self.text)


def tokens(text):
    position = 0
    while position < len(text):
        match = TOKEN.match(text, position)
        if match is None:
            raise ValueError(f"cannot read the source at offset {position}")
        kind = match.lastgroup
        if kind == "delimiter":
            kind = "string"
        if kind not in ("space", "comment", "preprocessor"):
            yield Token(kind, match.group(0), position)
        position = match.end()


def matching(code, index, opening, closing):
    depth = 0
    for i in range(index, len(code)):
        if code[i].text == opening:
            depth += 1
        elif code[i].text == closing:
            depth -= 1
            if depth == 0:
                return i
    return None


def is_binary(code, i):
    """Whether the operator at i takes a left operand."""
    if i == 0:
        return False
    before = code[i - 1]
    if before.kind in ("number", "string", "char"):
        return True
    if before.kind == "name":
        return before.text not in KEYWORDS_BEFORE_VALUE and before.text not in TYPE_WORDS
    return before.text in (")", "]")


def in_template_arguments(text, token):
    """'<' or '>' that opens or closes a template's argument list."""
    line_start = text.rfind("\n", 0, token.start) + 1
    line_end = text.find("\n", token.start)
    line = text[line_start:line_end if line_end >= 0 else len(text)]
    column = token.start - line_start
    for match in TEMPLATE_ARGUMENTS.finditer(line):
        if match.start() <= column < match.end():
            before = line[:match.start()].rstrip()
            if re.search(r"[\w>]$", before) and not re.search(r"\b(?:return|if|while)$", before):
                return True
    return False


def block_kinds(code):
    """For each '{', whether it opens a block of statements."""
    kinds = {}
    stack = []
    for i, token in enumerate(code):
        if token.text == "{":
            before = code[i - 1].text if i else ""
            before2 = code[i - 2].text if i > 1 else ""
            in_code = bool(stack) and stack[-1]
            statements = (before in (")", "else", "do", "try")
                          or (before in ("const", "noexcept", "override", "mutable") and before2 == ")")
                          or (in_code and before in (";", "{", "}", ":")))
            kinds[i] = statements
            stack.append(statements)
        elif token.text == "}" and stack:
            stack.pop()
    return kinds


def statement_starts(code, kinds):
    """Indices of tokens that begin a statement inside a code block."""
    starts = set()
    stack = []
    heads_end = set()
    for i, token in enumerate(code):
        if token.text in ("if", "while", "for", "switch") and i + 1 < len(code) and code[i + 1].text == "(":
            end = matching(code, i + 1, "(", ")")
            if end is not None:
                heads_end.add(end)
    for i, token in enumerate(code):
        if token.text == "{":
            stack.append(kinds.get(i, False))
        elif token.text == "}" and stack:
            stack.pop()
        if i + 1 >= len(code) or not stack or not stack[-1]:
            continue
        if token.text in (";", "{", "}", "else") or i in heads_end:
            starts.add(i + 1)
    return starts


def statement_end(code, start):
    depth = 0
    for i in range(start, len(code)):
        text = code[i].text
        if text in ("(", "[", "{"):
            depth += 1
        elif text in (")", "]", "}"):
            depth -= 1
            if depth < 0:
                return None
        elif text == ";" and depth == 0:
            return i
    return None


def mutants_of(file, text):
    code = list(tokens(text))
    kinds = block_kinds(code)
    found = []

    def add(start, end, replacement, kind):
        found.append(Mutant(file, start, end - start, replacement, kind))

    for i, token in enumerate(code):
        t = token.text
        if t in SWAPS and not (t in ("<", ">") and in_template_arguments(text, token)):
            if t in ("+", "-", "*", "/", "%", "<<", ">>") and not is_binary(code, i):
                pass
            elif t in ("++", "--"):
                add(token.start, token.end, SWAPS[t], "arithmetic")
            else:
                kind = ("relational" if t in RELATIONAL else
                        "logical" if t in ("&&", "||") else "arithmetic")
                add(token.start, token.end, SWAPS[t], kind)
        if token.kind == "number" and re.fullmatch(r"(?:0[xX][0-9a-fA-F]+|\d+)[uUlL]*", t.replace("'", "")):
            digits = re.match(r"0[xX][0-9a-fA-F]+|\d+", t.replace("'", "")).group(0)
            suffix = t.replace("'", "")[len(digits):]
            value = int(digits, 0) if digits.lower().startswith("0x") else int(digits)
            hexadecimal = digits.lower().startswith("0x")
            for changed in (value + 1, value - 1):
                if changed < 0:
                    continue
                spelled = hex(changed) if hexadecimal else str(changed)
                add(token.start, token.end, spelled + suffix, "constant")
        if t in ("if", "while") and i + 1 < len(code) and code[i + 1].text == "(":
            end = matching(code, i + 1, "(", ")")
            if end is not None and end > i + 2:
                inner = text[code[i + 2].start:code[end - 1].end]
                add(code[i + 2].start, code[end - 1].end, f"!({inner})", "negated condition")
        if t == "return" and i + 2 < len(code):
            value = code[i + 1].text
            length = 1
            if value == "-" and code[i + 2].text == "1":
                value, length = "-1", 2
            if value in RETURN_SWAPS and code[i + length + 1].text == ";":
                add(code[i + 1].start, code[i + length].end, RETURN_SWAPS[value], "return value")

    for start in sorted(statement_starts(code, kinds)):
        if start >= len(code) or code[start].text in STATEMENT_KEYWORDS or code[start].text in ("{", "}", ";"):
            continue
        end = statement_end(code, start)
        if end is None:
            continue
        statement = text[code[start].start:code[end].end]
        if DECLARATION.match(statement):
            continue
        add(code[start].start, code[end].end, "{}", "deleted statement")

    unique = {}
    for mutant in found:
        unique.setdefault((mutant.offset, mutant.length, mutant.replacement), mutant)
    return sorted(unique.values(), key=lambda m: (m.offset, m.length, m.replacement))
