#pragma once
// The stage script assembler and disassembler: a readable text form, one command or control
// code a line with its operands, to the ".sct" token stream and back.
//
//   # a comment runs to the end of the line
//   load_map 1
//   add_party_unit 3 4 0 2            # column, row, type, facing
//   say 0 2 0 1 "안녕하세요^#"          # voice, layout, speaker, expression, text
//   wait 1000
//   battle 0
//   .word 40                          # raw bytes, for streams no mnemonic writes
//   .byte 6 0 255
//   .count 12                         # the file's token count, when it is not the bytes' own
//
// Mnemonics are the command and state names in lower case (load_map ... cd_track, setup,
// wait, run, battle, end, wait_actors, pre_battle, state27..state29, branch_a, branch_b,
// next_scene, skip_to_battle). Numbers are decimal or 0x hexadecimal. A text is UTF-8 of
// ASCII and Hangul syllables, stored as Johab; \" \\ and \xHH (a raw byte) are its escapes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Story/ScriptCodes.h"

// The mnemonic of each code; null for the codes without meaning.
extern const char* const ScriptMnemonicTable[SCRIPT_CODE_COUNT];

struct ScriptAsmResult {
    bool ok = false;
    std::vector<uint8_t> tokens;  // the token stream, without the file's count
    std::optional<uint32_t> count;  // a .count line's value: the count the file declares
    std::string error;            // "line N: what", when not ok
};

ScriptAsmResult AssembleScript(std::string_view text);
// The ".sct" file: the 32-bit token count (the tokens' own unless given), then the tokens.
std::vector<uint8_t> ScriptFileBytes(const std::vector<uint8_t>& tokens, std::optional<uint32_t> count = std::nullopt);
// Assembles the text and writes the file (folders created); false with the error otherwise.
bool WriteScriptFile(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);

// The text form of a whole ".sct" file; AssembleScript of it gives the same tokens back, the
// malformed parts as .word and .byte lines. A count that is not the file's own is kept as a
// .count line with a comment, and bytes past the count follow as .byte lines, so every file of
// four bytes or more assembles back to itself.
std::string DisassembleScript(const std::vector<uint8_t>& file);
std::string DisassembleTokens(const uint8_t* tokens, std::size_t size);
