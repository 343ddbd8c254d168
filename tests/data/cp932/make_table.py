#!/usr/bin/env python3
"""Makes codes.txt: every code of CP932 as the program reads and writes it on
Linux, through glibc's iconv "CP932" (called through ctypes, as the program
calls it). The Windows build must give the same characters and bytes.

    python3 tests/data/cp932/make_table.py > tests/data/cp932/codes.txt
"""
import ctypes
import sys

libc = ctypes.CDLL("libc.so.6", use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                       ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]


def converter(to, frm):
    cd = libc.iconv_open(to.encode(), frm.encode())
    if cd == ctypes.c_void_p(-1).value:
        sys.exit("iconv_open %s -> %s failed" % (frm, to))

    def convert(data):
        libc.iconv(cd, None, None, None, None)
        inbuf = ctypes.create_string_buffer(data, len(data))
        out = ctypes.create_string_buffer(64)
        inp = ctypes.c_char_p(ctypes.addressof(inbuf))
        outp = ctypes.c_char_p(ctypes.addressof(out))
        inleft, outleft = ctypes.c_size_t(len(data)), ctypes.c_size_t(64)
        if libc.iconv(cd, ctypes.byref(inp), ctypes.byref(inleft), ctypes.byref(outp),
                      ctypes.byref(outleft)) == ctypes.c_size_t(-1).value:
            return None
        return out.raw[:64 - outleft.value]
    return convert


decode = converter("UTF-32LE", "CP932")
encode = converter("CP932", "UTF-32LE")


def code_point(utf32):
    return int.from_bytes(utf32, "little")


# Every code: each byte alone, and each byte that is no code alone before
# every other byte.
codes = {}
for b in range(256):
    u = decode(bytes([b]))
    if u is not None and len(u) == 4:
        codes[bytes([b])] = code_point(u)
for lead in range(256):
    if bytes([lead]) in codes:
        continue
    for trail in range(256):
        u = decode(bytes([lead, trail]))
        if u is not None and len(u) == 4:
            codes[bytes([lead, trail])] = code_point(u)

# Every character it writes, from every code point.
written = {}
for c in range(0x110000):
    if 0xD800 <= c < 0xE000:
        continue
    b = encode(c.to_bytes(4, "little"))
    if b is not None:
        written[c] = b

lines = []
for b, c in codes.items():
    lines.append((b, c, "both" if written.get(c) == b else "read"))
read_back = set(codes.values())
for c, b in written.items():
    if c in read_back:
        continue
    if not b:
        # glibc drops the language tags U+E0000..U+E007F: the program refuses them.
        continue
    lines.append((b, c, "written"))
lines.sort()

print("# CP932 as the program reads and writes it: glibc's iconv \"CP932\"; the Windows")
print("# build gives the same. Every code, one a line: its bytes in hex, its character")
print("# and how it goes:")
print("#   both     the bytes read as the character, and the character is written so")
print("#   read     read only: the character is written as another code (NEC and IBM")
print("#            duplicates)")
print("#   written  written only: the bytes read as another character (the signs")
print("#            Shift_JIS shares with lookalikes, as U+301C wave dash for U+FF5E)")
print("# Any other bytes and any other character are refused. Made by make_table.py.")
for b, c, how in lines:
    print("%s\tU+%04X\t%s" % (b.hex().upper(), c, how))
