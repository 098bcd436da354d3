#include "protocol/XmlEncodings.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <array>
#include <cstring>
#include <optional>

#if __has_include(<iconv.h>)
#include <cerrno>
#include <iconv.h>
#define DOMVEL_HAS_ICONV 1
#endif

namespace {

using ByteMap = std::array<int, 256>;

#ifdef DOMVEL_HAS_ICONV
// One byte through the converter: its code point, -1 when it is no character
// on its own, or nothing when it starts a longer sequence.
std::optional<int> convertByte(iconv_t converter, unsigned char byte)
{
    iconv(converter, nullptr, nullptr, nullptr, nullptr); // initial shift state
    char in = char(byte);
    char *inPointer = &in;
    std::size_t inLeft = 1;
    std::array<unsigned char, 16> out{};
    char *outPointer = reinterpret_cast<char *>(out.data());
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    if (done == std::size_t(-1))
        return errno == EINVAL ? std::nullopt : std::optional<int>(-1);
    if (iconv(converter, nullptr, nullptr, &outPointer, &outLeft) == std::size_t(-1))
        return std::nullopt;
    const std::size_t written = out.size() - outLeft;
    if (written != 4)
        return written == 0 ? std::nullopt : std::optional<int>(-1);
    return int(out[0] | (out[1] << 8) | (out[2] << 16) | (unsigned(out[3]) << 24));
}
#endif

std::optional<ByteMap> buildMap(const QByteArray &name)
{
#ifdef DOMVEL_HAS_ICONV
    const iconv_t converter = iconv_open("UTF-32LE", name.constData());
    if (converter == iconv_t(-1))
        return std::nullopt;
    ByteMap map{};
    bool usable = true;
    for (int byte = 0; byte < 256 && usable; ++byte) {
        const std::optional<int> code = convertByte(converter, (unsigned char)(byte));
        if (!code || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF)) {
            usable = false;
            break;
        }
        map[std::size_t(byte)] = *code;
        // Markup is read in ASCII: every character of it must keep its byte.
        if (byte >= 0x20 && byte < 0x7F && *code != byte && !std::strchr("$@\\^`{}~", byte))
            usable = false;
        if ((byte == '\t' || byte == '\n' || byte == '\r') && *code != byte)
            usable = false;
    }
    iconv_close(converter);
    if (!usable)
        return std::nullopt;
    return map;
#else
    Q_UNUSED(name);
    return std::nullopt;
#endif
}

// Built once per encoding name: a multi-reference answer is read in several
// passes, each meeting the declaration again.
std::optional<ByteMap> cachedMap(const char *name)
{
    static QMutex mutex;
    static QHash<QByteArray, std::optional<ByteMap>> cache;
    const QByteArray key = QByteArray(name).toLower();
    if (key.size() > 64)
        return std::nullopt;
    const QMutexLocker lock(&mutex);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    // A document cannot make the cache grow without bound.
    if (cache.size() >= 64)
        cache.clear();
    const std::optional<ByteMap> map = buildMap(key);
    cache.insert(key, map);
    return map;
}

int XMLCALL onUnknownEncoding(void *, const XML_Char *name, XML_Encoding *info)
{
    const std::optional<ByteMap> map = name ? cachedMap(name) : std::nullopt;
    if (!map)
        return XML_STATUS_ERROR;
    std::copy(map->begin(), map->end(), info->map);
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

} // namespace

void UseSystemSingleByteEncodings(XML_Parser parser)
{
    XML_SetUnknownEncodingHandler(parser, &onUnknownEncoding, nullptr);
}

bool SingleByteEncodingMap(const char *name, int (&map)[256])
{
    const std::optional<ByteMap> found = cachedMap(name);
    if (!found)
        return false;
    std::copy(found->begin(), found->end(), map);
    return true;
}
