#!/usr/bin/env python3
"""Keeps the English interface complete.

1. Every text the sources give to tr()/translate() has a finished English translation: the
   translation file is refreshed from the sources by lupdate into a scratch copy, and any
   message left unfinished or empty fails the check.
2. No Chinese text reaches the user without tr(): every string literal in src/ that holds
   Chinese is the text argument of tr(), translate() or QT_TRANSLATE_NOOP, unless it is one
   of the texts that peers or stored files rely on (listed below).

usage: translation_check.py LUPDATE SOURCE_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# Texts that must stay as they are in every language: the mail subject the receiving side
# sorts by, and the marker a server's error page is recognised by.
NOT_TRANSLATED = {"Orvalin关键词上报", "无法找到该页"}

CHINESE = re.compile(r"[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]")
TRANSLATING_CALL = re.compile(
    r"(?:\btr|\btranslate|QT_TRANSLATE_NOOP|QT_TR_NOOP)\s*\(\s*(?:\"(?:[^\"\\]|\\.)*\"\s*,\s*)?$")


def literals(code):
    """Yields (offset, text) for each string literal, skipping comments and character
    literals. Adjacent literals are yielded one by one."""
    i, n = 0, len(code)
    while i < n:
        c = code[i]
        if code.startswith("//", i):
            i = code.find("\n", i)
            i = n if i < 0 else i
        elif code.startswith("/*", i):
            i = code.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == "'":
            j = i + 1
            while j < n and code[j] != "'":
                j += 2 if code[j] == "\\" else 1
            i = j + 1
        elif c == '"':
            j = i + 1
            while j < n and code[j] != '"':
                j += 2 if code[j] == "\\" else 1
            yield i, code[i + 1:j]
            i = j + 1
        else:
            i += 1


def bypasses(code):
    """The Chinese literals of one source file that do not go through a translating call."""
    found = []
    pieces = list(literals(code))
    for index, (offset, text) in enumerate(pieces):
        if not CHINESE.search(text):
            continue
        # The literal may continue an earlier one ("a" "b"): the call is before the first.
        start = offset
        k = index
        while k > 0:
            prev_offset, prev_text = pieces[k - 1]
            between = code[prev_offset + len(prev_text) + 2:start]
            if between.strip():
                break
            start = prev_offset
            k -= 1
        whole = "".join(t for _, t in pieces[k:index + 1])
        before = code[max(0, start - 200):start]
        before = re.sub(r"\b(?:u8?|U|L)$", "", before)  # a prefix of the literal
        if TRANSLATING_CALL.search(before):
            continue
        if any(keep in whole for keep in NOT_TRANSLATED):
            continue
        found.append((code.count("\n", 0, offset) + 1, text))
    return found


def self_test():
    flagged = bypasses('a(QStringLiteral("中文")); b(tr("中文")); '
                       'c(QCoreApplication::translate("X", "中" "文")); // 注释 "中文"\n'
                       'd(tr("a"\n   "中文")); e(u"下载"); f(QStringLiteral("English"));')
    assert [t for _, t in flagged] == ["中文", "下载"], flagged


def unfinished_messages(lupdate, source_dir):
    ts = os.path.join(source_dir, "translations", "orvalin_en.ts")
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, "orvalin_en.ts")
        shutil.copyfile(ts, copy)
        run = subprocess.run([lupdate, "-silent", "-locations", "none", "-no-obsolete",
                              "-source-language", "zh_CN", "-target-language", "en",
                              os.path.join(source_dir, "src"), "-ts", copy], check=True,
                             capture_output=True, text=True)
        root = ET.parse(copy).getroot()
    # A tr() lupdate cannot place (no context, a class without Q_OBJECT) is left out of the
    # translation: its complaint counts as a missing translation.
    problems = [line for line in run.stderr.splitlines() if line.strip()]
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            text = "".join(translation.itertext()) if translation is not None else ""
            unfinished = translation is None or translation.get("type") in ("unfinished",
                                                                             "vanished")
            if unfinished or not text.strip():
                source = "".join(message.find("source").itertext())
                problems.append(f"{name}: {source!r}")
    return problems


def main():
    lupdate, source_dir = sys.argv[1], sys.argv[2]
    self_test()
    failed = False
    for problem in unfinished_messages(lupdate, source_dir):
        print(f"no finished English translation: {problem}")
        failed = True
    for folder, _, files in os.walk(os.path.join(source_dir, "src")):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                code = f.read()
            for line, text in bypasses(code):
                print(f"{os.path.relpath(path, source_dir)}:{line}: text without tr(): {text}")
                failed = True
    if failed:
        print("refresh the translation with: cmake --build build --target orvalin_lupdate; "
              "then translate the new texts (Qt Linguist or the .ts file)")
        return 1
    print("translation complete; every Chinese text goes through tr()")
    return 0


if __name__ == "__main__":
    sys.exit(main())
