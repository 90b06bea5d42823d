// Messages of both programs, built without a C library or a heap.
#ifndef VELGARIN_MESSAGE_H
#define VELGARIN_MESSAGE_H

#include <cstddef>
#include <cstring>

#include VELGARIN_HOST_LIMITS // the host's limits: the build names its header

// Text shown with each control byte (below 0x20, and 0x7F) as \xHH: a host name may hold an
// ESC that would reach the terminal or a line feed that would start a line of its own, in a
// listing made with 2>&1 a record.
struct Escaped {
    const char *text;
};

// The first `count` lines of a text, each with its line feed.
struct FirstLines {
    const char *text;
    int count;
};

// One message, gathered from pieces of text and numbers; cut short if it would not fit.
class Message {
  public:
    Message &operator<<(const char *text)
    {
        const std::size_t length = std::strlen(text);
        const std::size_t size = length < maxmessage - used ? length : maxmessage - used;
        std::memcpy(bytes + used, text, size);
        used += size;
        return *this;
    }
    Message &operator<<(const Message &other)
    {
        const std::size_t size = other.used < maxmessage - used ? other.used : maxmessage - used;
        std::memcpy(bytes + used, other.bytes, size);
        used += size;
        return *this;
    }
    Message &operator<<(unsigned long number)
    {
        char digits[24];
        std::size_t count = 0;
        do
            digits[count++] = static_cast<char>('0' + number % 10);
        while ((number /= 10) != 0);
        char text[sizeof digits + 1];
        for (std::size_t i = 0; i < count; ++i)
            text[i] = digits[count - 1 - i];
        text[count] = '\0';
        return *this << text;
    }
    Message &operator<<(Escaped escaped)
    {
        static const char hex[] = "0123456789ABCDEF";
        for (const char *c = escaped.text; *c; ++c) {
            const unsigned char byte = static_cast<unsigned char>(*c);
            const bool plain = byte >= 0x20 && byte != 0x7F;
            const char text[5] = {plain ? *c : '\\', plain ? '\0' : 'x', hex[byte >> 4],
                                  hex[byte & 15], '\0'};
            *this << text;
        }
        return *this;
    }
    Message &operator<<(FirstLines lines)
    {
        const char *end = lines.text;
        for (int i = 0; i < lines.count && *end; ++i) {
            const char *feed = std::strchr(end, '\n');
            end = feed ? feed + 1 : end + std::strlen(end);
        }
        const std::size_t length = static_cast<std::size_t>(end - lines.text);
        const std::size_t size = length < maxmessage - used ? length : maxmessage - used;
        std::memcpy(bytes + used, lines.text, size);
        used += size;
        return *this;
    }
    const char *data() const { return bytes; }
    std::size_t size() const { return used; }

  private:
    char bytes[maxmessage];
    std::size_t used = 0;
};

#endif
