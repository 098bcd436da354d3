#include "protocol/XmlDocumentEnd.h"

#include "protocol/XmlEncodings.h"

#include <algorithm>
#include <limits>

XmlDocumentEnd::XmlDocumentEnd() : m_parser(XML_ParserCreate(nullptr))
{
    if (!m_parser) {
        m_gaveUp = true;
        return;
    }
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &XmlDocumentEnd::onStart, &XmlDocumentEnd::onEnd);
    XML_SetStartDoctypeDeclHandler(m_parser, &XmlDocumentEnd::onDoctype);
    UseSystemSingleByteEncodings(m_parser);
}

XmlDocumentEnd::~XmlDocumentEnd()
{
    if (m_parser)
        XML_ParserFree(m_parser);
}

bool XmlDocumentEnd::Feed(const char *data, std::size_t size)
{
    while (!m_complete && !m_gaveUp && size > 0) {
        const std::size_t chunk = std::min<std::size_t>(size, std::numeric_limits<int>::max() / 2);
        if (XML_Parse(m_parser, data, int(chunk), XML_FALSE) != XML_STATUS_OK && !m_complete)
            m_gaveUp = true;
        data += chunk;
        size -= chunk;
    }
    return m_complete;
}

void XmlDocumentEnd::stop()
{
    XML_StopParser(m_parser, XML_FALSE);
}

void XMLCALL XmlDocumentEnd::onStart(void *self, const XML_Char *, const XML_Char **)
{
    ++static_cast<XmlDocumentEnd *>(self)->m_depth;
}

void XMLCALL XmlDocumentEnd::onEnd(void *self, const XML_Char *)
{
    auto *watch = static_cast<XmlDocumentEnd *>(self);
    if (--watch->m_depth == 0) {
        watch->m_complete = true;
        watch->stop();
    }
}

void XMLCALL XmlDocumentEnd::onDoctype(void *self, const XML_Char *, const XML_Char *, const XML_Char *, int)
{
    auto *watch = static_cast<XmlDocumentEnd *>(self);
    watch->m_gaveUp = true;
    watch->stop();
}
