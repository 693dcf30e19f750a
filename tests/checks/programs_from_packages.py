#!/usr/bin/env python3
"""Every program that the project's scripts, tests and build start comes from a Debian package
that a fresh machine gets: one named in scripts/packages-*.txt, or one those packages, Debian's
base system (the Essential and required packages) or build-essential depend on.

A machine that has been worked on for a while has many programs that a new one lacks; this check
reads the project to find what it starts, asks dpkg here which package holds each program, and
fails naming the program, where it is started and the package to add to a list. Adding the
package to a list is all that passes it.

What counts as starting a program:
- shell scripts (*.sh, .ci/run): the command word of each simple command;
- Python files: the first item of the argument list given to subprocess's calls (or to a
  harness's run("prog", ...)), and the commands of an `sh -c` string among them;
- CMake files: the first word after COMMAND, unless it is a target of the build;
- the programs that a listed wrapper starts without its package depending on theirs (below).
The C++ tests start only the project's own programs (make-assets, arena-sim) and are not read.

    programs_from_packages.py [SOURCE_FOLDER]   (default: this checkout)
"""
import ast
import glob
import os
import re
import shlex
import shutil
import subprocess
import sys

# Programs that start another program whose package is only recommended by theirs, so that an
# install without recommends (as scripts/setup.sh makes) lacks it.
STARTED_BY = {
    "xvfb-run": ["xauth"],
}

# Where programs from packages live: what this machine has in /usr/local or a home folder, a
# fresh one has not.
SYSTEM_PATH = "/usr/sbin:/usr/bin:/sbin:/bin:/usr/games"

# Words that are no program in a shell command's first place.
SHELL_WORDS = set("""
    ! [[ ]] { } ( ) case esac if then else elif fi for select while until do done function in time
    . : [ alias bg bind break builtin caller cd command compgen complete continue declare dirs
    disown echo enable eval exec exit export false fc fg getopts hash help history jobs kill let
    local logout mapfile popd printf pushd pwd read readarray readonly return set shift shopt
    source suspend test times trap true type typeset ulimit umask unalias unset wait
""".split())

# Prefix commands that start the program named after their own options.
PREFIXES = {
    "exec": {"-a": 1},
    "env": {"-u": 1, "-C": 1, "-S": 1},
    "sudo": {"-u": 1, "-g": 1},
    "nice": {"-n": 1},
    "timeout": {"-s": 1, "-k": 1, "--kill-after": 1, "--signal": 1, "DURATION": 1},
    "taskset": {"-c": 1, "CPUS": 1},
    "unshare": {"--propagation": 1},
}


def shell_functions(text):
    """The names of the functions a shell script defines."""
    return set(re.findall(r"^\s*(?:function\s+)?([A-Za-z_][\w-]*)\s*\(\)", text, re.M))


def shell_commands(text, functions):
    """(line, word) for the command word of each simple command of a shell script that is none
    of `functions` (those of every script, for those a script sources)."""
    return [(line, word) for line, word in command_words(plain_shell(text))
            if word not in functions]


def plain_shell(text):
    """The script without its here-documents' bodies, comments and arithmetic, line for line."""
    lines = []
    pending = 0  # lines joined into the one before by a trailing backslash
    for line in text.split("\n"):
        if pending or (lines and lines[-1].endswith("\\")):
            lines[-1] = lines[-1][:-1] + " " + line
            pending += 1
            if not line.endswith("\\"):
                lines += [""] * pending
                pending = 0
        else:
            lines.append(line)
    index = 0
    while index < len(lines):
        heredoc = re.search(r"(?<!<)<<-?\s*['\"]?(\w+)['\"]?", lines[index])
        index += 1
        while heredoc and index < len(lines):
            end = lines[index].strip() == heredoc.group(1)
            lines[index] = ""
            index += 1
            if end:
                break
    text = "\n".join(lines)
    out, quote, at_word_start, i = [], None, True, 0
    while i < len(text):
        c = text[i]
        if quote is None and c == "#" and at_word_start:
            while i < len(text) and text[i] != "\n":
                i += 1
            continue
        if c == "\\" and quote != "'":
            out.append(text[i:i + 2])
            i += 2
            at_word_start = False
            continue
        if c in "'\"" and quote in (None, c):
            quote = c if quote is None else None
        out.append(c)
        at_word_start = quote is None and c in " \t\n;&|()"
        i += 1
    arithmetic = r"\(\((?:[^()]|\([^()]*\))*\)\)"
    return re.sub(arithmetic, ":", re.sub(r"\$" + arithmetic, "0", "".join(out)))


def command_words(text):
    """(line, word) for the command words of plain shell text (see plain_shell)."""
    lexer = shlex.shlex(text, posix=True, punctuation_chars=";&|()<>\n")
    lexer.whitespace = " \t\r"
    lexer.whitespace_split = True
    lexer.commenters = ""
    tokens = []
    line = 1
    try:
        while True:
            token = lexer.get_token()
            if token is None:
                break
            tokens.append((line, token))
            line += token.count("\n")
    except ValueError:  # an unclosed quote: not shell after all
        return []
    words = []
    at_start, skip, prefix, mode = True, 0, None, None
    cases, words_case_head = 0, False
    shell_script = 0  # 2 after a shell's name, 1 after its -c: the next word is its script
    for (line, token), (_, following) in zip(tokens, tokens[1:] + [(0, "")]):
        if shell_script == 1:
            words += [(line, w) for _, w in command_words(plain_shell(token))]
        shell_script = 1 if shell_script == 2 and token == "-c" else 0
        for inner in re.findall(r"\$\(([^()]*)\)|`([^`]*)`", token):
            words += [(line, w) for _, w in command_words(inner[0] or inner[1])]
        if token and all(c in ";&|()<>\n" for c in token):
            if mode == "array" and ")" in token:
                mode = None
            if mode == "pattern" and ")" in token:
                mode = None
                at_start = True
                continue
            if mode in ("array", "pattern", "test"):
                continue
            if ";;" in token and cases:
                mode = "pattern"
            elif mode == "head" and ("\n" in token or ";" in token):
                mode = None
            at_start = token not in ("<", ">", ">>", "<<", "<<<", ">&", "<&") and \
                not token.endswith(">")
            prefix, skip = None, 0
            continue
        if mode == "pattern":
            if token == "esac":
                cases -= 1
                mode = None
                at_start = False
            continue
        if mode == "test":
            mode = None if token == "]]" else mode
            continue
        if mode in ("array", "head"):
            if mode == "head" and token == "in" and cases and words_case_head:
                mode = "pattern"
            continue
        if skip:
            skip -= 1
            continue
        if not at_start:
            continue
        if token == "case":
            cases += 1
            mode, words_case_head = "head", True
            continue
        if token in ("for", "select"):
            mode, words_case_head = "head", False
            continue
        if token == "[[":
            mode = "test"
            continue
        if re.match(r"^[A-Za-z_]\w*(\[.*\])?\+?=", token):
            if token.endswith("=") and following == "(":
                mode = "array"
            continue
        if token in ("then", "do", "else", "elif", "if", "while", "until", "!", "time", "{"):
            continue
        if prefix is not None:
            options = PREFIXES[prefix]
            if token in options:
                skip = options[token]
                continue
            if token.startswith("-") or (prefix == "env" and "=" in token):
                continue
            if prefix == "timeout" and re.match(r"^[\d.]+[smhd]?$", token):
                continue
            if prefix == "unshare" and token.startswith("-"):
                continue
            if prefix == "taskset" and re.match(r"^[\d,-]+$", token):
                continue
        if token in PREFIXES:
            if token not in SHELL_WORDS:
                words.append((line, token))
            prefix = token
            continue
        if re.match(r"^\$\{\w+\[@\]\}$", token):  # a command's prefix kept in an array
            continue
        at_start = False
        prefix = None
        shell_script = 2 if token in ("sh", "bash") else 0
        if token in SHELL_WORDS or "$" in token or "/" in token or "`" in token or \
                token.startswith(("-", "=", ".")) or not re.match(r"^[\w.+-]+$", token):
            continue
        words.append((line, token))
    return words


def python_commands(text):
    """(line, word) for each program a Python file starts, and the words of its `sh -c`s."""
    tree = ast.parse(text)
    found = []
    lists = {}  # a name's last assigned list, for commands built in a variable
    for node in ast.walk(tree):
        if isinstance(node, ast.Assign) and len(node.targets) == 1 and \
                isinstance(node.targets[0], ast.Name) and \
                isinstance(node.value, (ast.List, ast.Constant)):
            lists[node.targets[0].id] = node.value
    for node in ast.walk(tree):
        if not isinstance(node, ast.Call) or not node.args:
            continue
        name = node.func.attr if isinstance(node.func, ast.Attribute) else \
            node.func.id if isinstance(node.func, ast.Name) else ""
        if name not in ("run", "Popen", "call", "check_call", "check_output", "which"):
            continue
        first = node.args[0]
        if isinstance(first, ast.Constant) and isinstance(first.value, str):
            items = [a.value if isinstance(a, ast.Constant) else None for a in node.args]
        else:
            items = argument_list(first, lists)
        if not items or not isinstance(items[0], str) or not re.match(r"^[\w.+-]+$", items[0]):
            continue
        found.append((node.lineno, items[0]))
        for shell, flag, script in zip(items, items[1:], items[2:]):
            if shell in ("sh", "bash") and flag == "-c" and isinstance(script, str):
                found += [(node.lineno, word) for _, word in command_words(script)]
    return found


def argument_list(node, lists):
    """The constant strings (None for others) of a list expression: a literal, a name bound to
    one, or such lists added together."""
    if isinstance(node, ast.BinOp) and isinstance(node.op, ast.Add):
        left, right = argument_list(node.left, lists), argument_list(node.right, lists)
        return left + right if left is not None and right is not None else left
    if isinstance(node, ast.Name) and node.id in lists:
        return argument_list(lists[node.id], lists)
    if isinstance(node, (ast.List, ast.Tuple)):
        return [constant(e, lists) for e in node.elts]
    return None


def constant(node, lists):
    """The string an expression is, when it is a literal or a name bound to one; else None."""
    if isinstance(node, ast.Name) and node.id in lists:
        node = lists[node.id]
    return node.value if isinstance(node, ast.Constant) and isinstance(node.value, str) else None


def cmake_commands(text, targets):
    """(line, word) for the first word after each COMMAND of a CMake file that is no target."""
    found = []
    for match in re.finditer(r"\bCOMMAND\s+([\w.+-]+)(?=[\s)])", text):
        word = match.group(1)
        if word not in targets and "::" not in word:
            found.append((text.count("\n", 0, match.start()) + 1, word))
    return found


def project_files(top):
    skipped = ("build", ".git")
    for folder, subfolders, names in os.walk(top):
        subfolders[:] = [s for s in subfolders if not s.startswith(skipped)]
        for name in names:
            yield os.path.join(folder, name)


def started_programs(top):
    """{program: [place, ...]} for every program the project starts; place is FILE:LINE."""
    files = list(project_files(top))
    readers = {path: reader_of(path) for path in files}
    texts = {}
    for path, reader in readers.items():
        if reader is not None:
            with open(path) as f:
                texts[path] = f.read()
    targets, functions = set(), set()
    for path, text in texts.items():
        if readers[path] == "cmake":
            targets |= set(re.findall(r"add_(?:executable|library|custom_target)\(\s*([\w.+-]+)",
                                      text))
        if readers[path] == "shell":
            functions |= shell_functions(text)
    read = {"shell": lambda text: shell_commands(text, functions), "python": python_commands,
            "cmake": lambda text: cmake_commands(text, targets)}
    started = {}
    for path, text in sorted(texts.items()):
        for line, word in read[readers[path]](text):
            place = "%s:%d" % (os.path.relpath(path, top), line)
            started.setdefault(word, []).append(place)
            for other in STARTED_BY.get(word, []):
                started.setdefault(other, []).append(place + " (through %s)" % word)
    return started


def reader_of(path):
    """Which reader finds the programs a file starts: "shell", "python", "cmake" or None."""
    name = os.path.basename(path)
    with open(path, "rb") as f:
        first = f.readline(128)
    if name.endswith(".sh") or (first.startswith(b"#!") and re.search(rb"\b(ba)?sh\b", first)):
        return "shell"
    if name.endswith(".py"):
        return "python"
    if name == "CMakeLists.txt" or name.endswith(".cmake"):
        return "cmake"
    return None


def listed_packages(top):
    """{package: list file} for the packages of scripts/packages-*.txt."""
    listed = {}
    for path in sorted(glob.glob(os.path.join(top, "scripts", "packages-*.txt"))):
        with open(path) as f:
            for line in f:
                package = line.split("#", 1)[0].strip()
                if package:
                    listed[package] = os.path.relpath(path, top)
    return listed


def installed_database():
    """{package: (depends, provides, base)} of the packages installed here: the packages each
    one depends on (the first of each set of alternatives), what it provides, and whether a
    minimal Debian has it (Essential, or of required priority)."""
    out = subprocess.run(["dpkg-query", "-W", "-f",
                          "${Package}\t${Essential}\t${Priority}\t${Pre-Depends}, ${Depends}\t"
                          "${Provides}\n"], capture_output=True, text=True, check=True).stdout
    database = {}
    for row in out.splitlines():
        package, essential, priority, depends, provides = row.split("\t")
        firsts = [d.split("|")[0].split("(")[0].split(":")[0].strip()
                  for d in depends.split(",")]
        virtual = [p.split("(")[0].strip() for p in provides.split(",") if p.strip()]
        database[package] = ([d for d in firsts if d], virtual,
                             essential == "yes" or priority == "required")
    return database


def fresh_machine_packages(listed, database):
    """Every package that installing the listed ones, build-essential and Debian's base brings."""
    providers = {}
    for package, (_, provides, _) in database.items():
        for virtual in provides:
            providers.setdefault(virtual, package)
    todo = list(listed) + ["build-essential"] + [p for p, row in database.items() if row[2]]
    closure = set()
    while todo:
        package = todo.pop()
        if package in closure:
            continue
        closure.add(package)
        if package not in database and package in providers:
            todo.append(providers[package])
        todo += database.get(package, ((), (), False))[0]
    return closure


def owner(program):
    """The installed package holding `program` as a fresh machine's PATH finds it, or None."""
    path = shutil.which(program, path=SYSTEM_PATH)
    if path is None:
        return None
    candidates = [path, os.path.realpath(path)]
    # Debian 12 merged /bin into /usr/bin, yet dpkg still knows many programs by their old path.
    for p in list(candidates):
        for usr, bare in (("/usr/bin/", "/bin/"), ("/usr/sbin/", "/sbin/")):
            if p.startswith(usr):
                candidates.append(bare + p[len(usr):])
            elif p.startswith(bare):
                candidates.append(usr + p[len(bare):])
    for candidate in candidates:
        found = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True)
        owners = [line for line in found.stdout.splitlines() if not line.startswith("diversion")]
        if found.returncode == 0 and owners:
            return owners[0].split(":")[0].split(",")[0].strip()
    return None


def main():
    top = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                          os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    listed = listed_packages(top)
    fresh = fresh_machine_packages(listed, installed_database())
    problems = []
    started = started_programs(top)
    for program in sorted(started):
        places = ", ".join(sorted(set(started[program]))[:3])
        package = owner(program)
        if package is None:
            problems.append("%s (started at %s) is not installed here, so no package provides "
                            "it: install the Debian package that has it and add that package to "
                            "scripts/packages-test.txt" % (program, places))
        elif package not in fresh:
            problems.append("%s (started at %s) comes from the package %s, which no "
                            "scripts/packages-*.txt lists: add %s to scripts/packages-test.txt "
                            "(or packages-play.txt)" % (program, places, package, package))
        else:
            print("ok: %s from %s" % (program, package))
    for problem in problems:
        print("MISSING:", problem)
    print("%d programs started, %d without a listed package" % (len(started), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
