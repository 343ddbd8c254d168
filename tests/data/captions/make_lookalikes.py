#!/usr/bin/env python3
"""Makes lookalikes.txt: real Japanese words, in the forms an engineer types
as a case's caption, whose Shift_JIS (CP932) bytes are also valid UTF-8.

Reads Debian's dictionary packages (mecab-ipadic: places, surnames, given
names, organisations, general nouns; skkdic: SKK-JISYO.L). They are not a
dependency of the program or its tests: the file this writes is checked in.

    apt-get install mecab-ipadic skkdic
    python3 tests/data/captions/make_lookalikes.py > tests/data/captions/lookalikes.txt
"""
import re
import sys

IPADIC = "/usr/share/mecab/dic/ipadic/"
SKK = "/usr/share/skk/SKK-JISYO.L"

PREFIXES = ["X1", "Y2", "3F", "1階", "２", "Ａ"]
SUFFIXES = ["A", "1", "①", "〜", "㎡", "邸", "棟", "階", "通り", "工場", "倉庫", "事務所", "B棟",
            "北面", "側", "部", "様邸", "新築工事", "改修"]


def forms(word):
    yield word
    for p in PREFIXES:
        yield p + word
    for s in SUFFIXES:
        yield word + s


def ipadic_words():
    for name in ["Noun.place.csv", "Noun.name.csv", "Noun.org.csv", "Noun.proper.csv", "Noun.csv"]:
        with open(IPADIC + name, encoding="euc_jp", errors="replace") as f:
            for line in f:
                yield line.split(",", 1)[0]


def skk_words():
    with open(SKK, encoding="euc_jp", errors="replace") as f:
        for line in f:
            if line.startswith(";"):
                continue
            for cand in line.rstrip("\n").split(" /", 1)[-1].split("/"):
                cand = cand.split(";", 1)[0]
                if cand and not cand.startswith("("):
                    yield cand


def main():
    words = set()
    for w in list(ipadic_words()) + list(skk_words()):
        if w and "\ufffd" not in w and not re.search(r"[\x00-\x20,\"#]", w) and len(w) <= 20:
            words.add(w)
    out = []
    tried = 0
    for w in sorted(words):
        for c in forms(w):
            try:
                b = c.encode("cp932")
            except UnicodeEncodeError:
                continue
            tried += 1
            if max(b) < 0x80:
                continue
            try:
                b.decode("utf-8", errors="strict")
            except UnicodeDecodeError:
                continue
            out.append(c)
    sys.stderr.write("%d words, %d captions, %d valid both ways\n" % (len(words), tried, len(out)))
    sys.stdout.write("".join(c + "\n" for c in out))


main()
