#pragma once
// A stage script file held whole in memory, and the token readers that walk it. Every read is
// bounded by the bytes actually loaded: the interpreter checks a token's operands before it
// executes the token, and a reader asked past the end returns 0 and leaves pos at the end.
#include <cstdint>
#include <string>

// What keeps a token from being executed.
enum class TokenFault : uint8_t {
    NONE,
    NO_MEANING,  // codes 0, 13..19 and above 33
    TRUNCATED,   // the code or its operands would pass the end
    NO_NUL,      // a string whose terminating byte is not NUL
};

struct ScriptBuffer {
    uint8_t* data = nullptr;  // the token bytes; null when there are none
    uint32_t pos = 0;         // index of the next unread byte
    uint32_t size = 0;        // the number of token bytes held
    std::string name;         // the file, for diagnostics

    // Reads a ".sct" file: a 32-bit count N, then N token bytes. A file that cannot be opened
    // is fatal ("Script file load failed.") and gives an empty buffer; a count beyond the
    // file's length keeps the bytes that are there.
    static ScriptBuffer* Load(const char* path);
    static void Free(ScriptBuffer* buffer);

    uint8_t ReadU8();
    uint16_t ReadU16();
    // The text in place; pos moves past its length byte, its bytes and its NUL.
    const char* ReadString();

    bool AtEnd() const { return pos >= size; }
    // Checks the operands of the token whose code was just read (pos at its first operand).
    TokenFault CheckOperands(uint32_t code) const;
};

// One diagnostic of a script: a line on stderr and "script-error TEXT" in the trace.
void ScriptDiagnostic(const char* format, ...) __attribute__((format(printf, 1, 2)));
