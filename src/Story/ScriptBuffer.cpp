/*
 * Loads a script file in one go and hands out its bytes through a single cursor, pos. The Read
 * methods advance the cursor, while CheckOperands only looks ahead from it. Checking has to come
 * first, because a reader reports a short buffer only by 0 or an empty text, which a valid token
 * can hold too. A buffer made by Load is given back through Free.
 */
#include "Story/ScriptBuffer.h"

#include <cstdarg>
#include <cstdio>

#include "Engine/FatalError.h"
#include "Platform/Files.h"
#include "Platform/Headless.h"
#include "Story/ScriptCodes.h"

ScriptBuffer* ScriptBuffer::Load(const char* path) {
    auto* buffer = new ScriptBuffer;
    buffer->name = path != nullptr ? path : "";
    FILE* file = path != nullptr ? PlatOpenFile(path, "rb") : nullptr;
    if (file == nullptr) {
        FatalError("Script file load failed.");
        return buffer;
    }
    uint8_t count[4] = {};
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (length < 4 || std::fread(count, 1, 4, file) != 4) {
        ScriptDiagnostic("%s: no token count", buffer->name.c_str());
        std::fclose(file);
        return buffer;
    }
    // The count is little-endian: bytes 34 12 00 00 (hex) give 0x1234, or 4660. The top byte is
    // widened to unsigned first, so that shifting it by 24 cannot reach the sign bit of an int.
    const uint32_t declared = count[0] | count[1] << 8 | count[2] << 16 | static_cast<uint32_t>(count[3]) << 24;
    const unsigned long held = static_cast<unsigned long>(length) - 4;
    uint32_t size = declared;
    if (declared > held) {
        ScriptDiagnostic("%s: declares %u token bytes, holds %lu", buffer->name.c_str(), declared, held);
        size = static_cast<uint32_t>(held);
    }
    if (size > 0) {
        buffer->data = new uint8_t[size];
        // The count becomes what fread delivered, so after a short read the readers stop before
        // the unfilled bytes.
        size = static_cast<uint32_t>(std::fread(buffer->data, 1, size, file));
    }
    buffer->size = size;
    std::fclose(file);
    return buffer;
}

void ScriptBuffer::Free(ScriptBuffer* buffer) {
    if (buffer == nullptr) return;
    delete[] buffer->data;
    delete buffer;
}

uint8_t ScriptBuffer::ReadU8() {
    if (pos >= size) {
        pos = size;
        return 0;
    }
    return data[pos++];
}

uint16_t ScriptBuffer::ReadU16() {
    // Testing pos first keeps size - pos from wrapping. With one byte left, that byte is dropped
    // and the cursor goes to the end.
    if (pos > size || size - pos < 2) {
        pos = size;
        return 0;
    }
    const uint16_t value = static_cast<uint16_t>(data[pos] | data[pos + 1] << 8);
    pos += 2;
    return value;
}

const char* ScriptBuffer::ReadString() {
    const uint32_t length = ReadU8();
    // A length of 3 needs 4 more bytes, the text and its NUL. The returned pointer lies inside
    // data, so it is valid only until Free.
    if (pos > size || size - pos < length + 1) {
        pos = size;
        return "";
    }
    const char* text = reinterpret_cast<const char*>(data + pos);
    pos += length + 1;
    return text;
}

TokenFault ScriptBuffer::CheckOperands(uint32_t code) const {
    if (code >= SCRIPT_CODE_COUNT || ScriptOperandTable[code] == nullptr) return TokenFault::NO_MEANING;
    if (pos > size) return TokenFault::TRUNCATED;
    // A local cursor walks the operands, so pos stays put for the handler that reads them
    // afterwards.
    uint32_t at = pos;
    for (const char* kind = ScriptOperandTable[code]; *kind != '\0'; ++kind) {
        const uint32_t left = size - at;
        switch (*kind) {
        case 'b':
            if (left < 1) return TokenFault::TRUNCATED;
            at += 1;
            break;
        case 'w':
            if (left < 2) return TokenFault::TRUNCATED;
            at += 2;
            break;
        case 's': {
            if (left < 1) return TokenFault::TRUNCATED;
            const uint32_t length = data[at];
            // One byte of what is left is the length itself. For a length of 3, left must be at
            // least 5, and the cursor then moves by the same 5.
            if (left - 1 < length + 1) return TokenFault::TRUNCATED;
            // The text is used in place: without its NUL a reader would run on into the tokens.
            if (data[at + 1 + length] != 0) return TokenFault::NO_NUL;
            at += length + 2;
            break;
        }
        default: return TokenFault::NO_MEANING;
        }
    }
    return TokenFault::NONE;
}

void ScriptDiagnostic(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    // Cuts a message longer than 255 characters instead of overrunning the array.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "script: %s\n", text);
    PlatTrace("script-error %s", text);
}
