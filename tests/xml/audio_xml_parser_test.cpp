/*
 * Opens small XML documents through ParseXml and checks what its selectors, walks and typed
 * attribute reads return. The fixture writes a document into a temporary directory that stands for
 * the device image, and the test then opens it by its device path. A handle keeps a current
 * element: GetFirstNode sets it, GetChildrenNode and GetNextNode move it, and GetPropValue reads
 * from it, so the order of calls matters throughout. Later tests cover documents that must not
 * open, the size limit, and the handlers of a program that uses libxml2 itself. After a test, the
 * count of open documents must be back to empty.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/requires_device_root.h"
#include "tests/support/stderr_capture.h"
#include "tests/support/temp_dir.h"
#include "xml/parse_xml.h"

namespace {

// Documents live in a device image; the handle is given device paths.
class AudioXmlParser : public ::testing::Test {
protected:
    AudioXmlParser() : env_("QUORVANTIS_ROOT", root_.path()) {}
    void SetUp() override { QV_REQUIRE_DEVICE_ROOT(); }
    // The stand-in stays mapped once loaded (it pins itself), so what must be
    // gone is every document's share.
    void TearDown() override
    {
        // refCnts is shared by all handles, so it is read under its own mutex. The handles a test
        // body holds as locals are destroyed before TearDown runs, so an entry left here is a
        // share that was not given back.
        std::lock_guard<std::mutex> lock(ParseXml::cntsMutex);
        EXPECT_TRUE(ParseXml::refCnts.empty()) << "a document is still open";
    }
    // The file goes below the temporary root, but the returned path starts at "/chip_prod".
    // Passing the host path to ParseXml instead would bypass the mapping that QUORVANTIS_ROOT sets
    // up.
    std::string Write(const std::string &xml, const std::string &name = "doc.xml")
    {
        root_.WriteFile("chip_prod/etc/audio/" + name, xml);
        return "/chip_prod/etc/audio/" + name;
    }
    // The children of the current element matching selector, with one
    // attribute each, walked the way the configuration code walks rows.
    static std::vector<std::string> Walk(ParseXml &doc, const std::string &selector, const std::string &attr,
                                         bool direct = true)
    {
        // Relies on a successful GetChildrenNode moving to the next match and on a non-zero result
        // at the end. The walk goes on from the child last reached, so a caller that has already
        // taken one row gets only the rows after it.
        std::vector<std::string> values;
        while (doc.GetChildrenNode(selector, direct) == 0) {
            std::string value = "<none>";
            doc.GetPropValue(attr, value);
            values.push_back(value);
        }
        return values;
    }

    // Must be declared before env_: members are constructed in declaration order, and env_ takes
    // root_.path(). Destruction runs the other way, so the variable stops naming the directory
    // before the directory object goes.
    qvtest::TempDir root_;
    qvtest::ScopedEnv env_;
};

using Strings = std::vector<std::string>;

// Three NV rows sit directly in PATH_GROUP and a fourth is inside OTHER, so a walk of direct
// children finds 3 and a walk of every depth finds 4. The comment and the processing instruction
// between rows must be passed over.
const char REGION_TABLE[] = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- country customization -->
<CE_COUNTRY>
  <PATH_GROUP>
    <NV boardId="all" vendorCountry="cmcciot/cn" countryId="all" extraPath="x"/>
    <!-- a comment between rows -->
    <NV boardId="12345" vendorCountry="all" countryId="CN" extraPath="y"/>
    <OTHER><NV boardId="nested" vendorCountry="all" countryId="all" extraPath="deep"/></OTHER>
    <?pi between rows?>
    <NV boardId="all" vendorCountry="all" countryId="all" extraPath=""/>
  </PATH_GROUP>
</CE_COUNTRY>
)";

TEST_F(AudioXmlParser, RegionTableRowsInDocumentOrder)
{
    ParseXml doc(Write(REGION_TABLE));
    ASSERT_TRUE(doc.IsValid());
    ASSERT_EQ(doc.GetFirstNode("-TPATH_GROUP"), 0);
    // Counting must not move the current element, because the loop below still has to start at the
    // first row.
    EXPECT_EQ(doc.GetChildrenNodeCount("-TNV"), 3);
    std::vector<Strings> rows;
    while (doc.GetChildrenNode("-TNV", true) == 0) {
        Strings row;
        for (const char *attr : {"boardId", "vendorCountry", "countryId", "extraPath"}) {
            std::string value;
            // The third row has extraPath="", and reading it must succeed with an empty string;
            // only an absent attribute is an error.
            EXPECT_EQ(doc.GetPropValue(attr, value), 0) << attr;
            row.push_back(value);
        }
        rows.push_back(row);
    }
    const std::vector<Strings> expected = {
        {"all", "cmcciot/cn", "all", "x"}, {"12345", "all", "CN", "y"}, {"all", "all", "all", ""}};
    EXPECT_EQ(rows, expected);
    // The end stays the end, and a missing attribute is a failure.
    EXPECT_NE(doc.GetChildrenNode("-TNV", true), 0);
    std::string value = "keep";
    // The walk has run out, but the last row is still current. It has no ID, so the read fails and
    // must leave "keep" in place.
    EXPECT_NE(doc.GetPropValue("ID", value), 0);
    EXPECT_EQ(value, "keep");
    EXPECT_NE(doc.GetFirstNode("-TPROJECT_GROUP"), 0);
}

TEST_F(AudioXmlParser, CeListFoundAtAnyDepth)
{
    // The first group lies three levels below the root and the second is a direct child of it.
    // Document order decides, not depth: a search level by level would reach "later" first.
    ParseXml doc(Write(R"(<root><a><b><PROJECT_GROUP>
        <NV ID="CN"/><NV ID="FR"/></PROJECT_GROUP></b></a>
        <PROJECT_GROUP><NV ID="later"/></PROJECT_GROUP></root>)"));
    // A search that finds nothing must not spoil the handle, as the next line searches again from
    // it.
    EXPECT_NE(doc.GetFirstNode("-TPATH_GROUP"), 0);
    ASSERT_EQ(doc.GetFirstNode("-TPROJECT_GROUP"), 0);
    EXPECT_EQ(Walk(doc, "-TNV", "ID"), (Strings {"CN", "FR"}));
}

TEST_F(AudioXmlParser, EmptyGroupHasNoChildren)
{
    // The NV after the group matches the selector but lies outside the current element. Blank text
    // and a comment inside the group do not count as children.
    ParseXml doc(Write("<r><PATH_GROUP>  <!-- none --> </PATH_GROUP><NV ID=\"outside\"/></r>"));
    ASSERT_EQ(doc.GetFirstNode("-TPATH_GROUP"), 0);
    EXPECT_EQ(doc.GetChildrenNodeCount("-TNV"), 0);
    EXPECT_EQ(Walk(doc, "-TNV", "ID"), Strings {});
}

TEST_F(AudioXmlParser, FlagFalseWalksEveryDepthAndNextNodeMoves)
{
    ParseXml doc(Write(REGION_TABLE));
    ASSERT_EQ(doc.GetFirstNode("-TPATH_GROUP"), 0);
    // With the flag false the walk goes down into OTHER, so "deep" appears in document order,
    // before the last direct row.
    EXPECT_EQ(Walk(doc, "-TNV", "extraPath", false), (Strings {"x", "y", "deep", ""}));

    // GetFirstNode searches the whole document again, wherever the walk above ended, so this lands
    // on row "x".
    ASSERT_EQ(doc.GetFirstNode("-TNV"), 0);
    std::string value;
    Strings siblings;
    // GetFirstNode already stands on a match, so the loop reads before it moves; a plain while
    // loop would lose the first row.
    do {
        doc.GetPropValue("extraPath", value);
        siblings.push_back(value);
    } while (doc.GetNextNode("-TNV", true) == 0);
    // With true, GetNextNode stays among siblings and steps over OTHER, so "deep" is missing here
    // but present in the next walk.
    EXPECT_EQ(siblings, (Strings {"x", "y", ""}));

    ASSERT_EQ(doc.GetFirstNode("-TNV"), 0);
    Strings all;
    do {
        doc.GetPropValue("extraPath", value);
        all.push_back(value);
    } while (doc.GetNextNode("-TNV", false) == 0);
    EXPECT_EQ(all, (Strings {"x", "y", "deep", ""}));
}

TEST_F(AudioXmlParser, ToggleToChildrenWorksOneLevelDown)
{
    ParseXml doc(Write(R"(<root>
        <GROUP name="g1"><NV v="1"/><NV v="2"/></GROUP>
        <GROUP name="g2"><NV v="3"/></GROUP>
        <GROUP name="g3"/>
    </root>)"));
    ASSERT_EQ(doc.GetFirstNode("-Troot"), 0);
    std::vector<Strings> groups;
    Strings firstBelow;
    while (doc.GetChildrenNode("-TGROUP", true) == 0) {
        // The handle returned is separate from doc and rooted at the current GROUP, so walking it
        // leaves the outer loop's position alone. A second one is taken below because this one is
        // used up by Walk.
        ParseXml group = doc.ToggleToChildren();
        groups.push_back(Walk(group, "-TNV", "v"));
        ParseXml scoped = doc.ToggleToChildren();
        std::string v = "none";
        // The search is confined to the group. For g3, which is empty, it fails and v stays
        // "none"; for g1 it finds 1, and the loop then adds 2 to give "1+2" without running on
        // into g2.
        if (scoped.GetFirstNode("-TNV") == 0) {
            scoped.GetPropValue("v", v);
            // GetNextNode(false) stays inside the group.
            while (scoped.GetNextNode("-TNV", false) == 0) {
                std::string more;
                scoped.GetPropValue("v", more);
                v += "+" + more;
            }
        }
        firstBelow.push_back(v);
        // A fresh temporary handle gives the count, 2, 1 and 0 for the three groups, which must
        // agree with what the walk collected.
        EXPECT_EQ(doc.ToggleToChildren().GetChildrenNodeCount("-TNV"), static_cast<int>(groups.back().size()));
    }
    EXPECT_EQ(groups, (std::vector<Strings> {{"1", "2"}, {"3"}, {}}));
    EXPECT_EQ(firstBelow, (Strings {"1+2", "3", "none"}));
    // The outer walk was not disturbed by the inner ones.
    std::string name;
    EXPECT_EQ(doc.GetPropValue("name", name), 0);
    EXPECT_EQ(name, "g3");
}

TEST_F(AudioXmlParser, NamesMatchAsWrittenWithTheirPrefix)
{
    // The default namespace on cfg must not stop an unprefixed selector from matching. NV and v:NV
    // are different names, as are extraPath and v:extraPath on the same element.
    ParseXml doc(Write(R"(<cfg xmlns="urn:default" xmlns:v="urn:vendor">
        <PATH_GROUP><NV extraPath="plain"/><v:NV extraPath="prefixed" v:extraPath="vendor"/></PATH_GROUP>
    </cfg>)"));
    ASSERT_EQ(doc.GetFirstNode("-TPATH_GROUP"), 0);
    ParseXml group = doc.ToggleToChildren();
    EXPECT_EQ(Walk(doc, "-TNV", "extraPath"), Strings {"plain"});
    // The walk on doc just above must not have moved group: its own walk still starts at the
    // beginning and reaches the prefixed row.
    ASSERT_EQ(group.GetChildrenNode("-Tv:NV", true), 0);
    std::string value;
    EXPECT_EQ(group.GetPropValue("extraPath", value), 0);
    EXPECT_EQ(value, "prefixed");
    EXPECT_EQ(group.GetPropValue("v:extraPath", value), 0);
    EXPECT_EQ(value, "vendor");
}

TEST_F(AudioXmlParser, EntitiesAreExpandedAndCdataIsText)
{
    // The values cover predefined entities, character references (&#x41; is A in hexadecimal,
    // &#66; is B in decimal) and entities declared in the document, where "both" expands through
    // "region" to cn/cn.
    ParseXml doc(Write(R"(<?xml version="1.0"?>
<!DOCTYPE cfg [<!ENTITY region "cn"><!ENTITY both "&region;/&region;">]>
<cfg>
  <NV extraPath="a&amp;b&lt;&#x41;&#66;&quot;" vendorCountry="cmcciot/&region;" both="&both;"
    ><![CDATA[<NV extraPath="fake"/>]]></NV>
  <NV extraPath="second"/>
</cfg>)"));
    ASSERT_TRUE(doc.IsValid());
    ASSERT_EQ(doc.GetFirstNode("-Tcfg"), 0);
    // The NV written inside CDATA is text, so the count is 2 and not 3. The search below the first
    // NV further down fails for the same reason.
    EXPECT_EQ(doc.GetChildrenNodeCount("-TNV"), 2);
    ASSERT_EQ(doc.GetChildrenNode("-TNV", true), 0);
    std::string value;
    EXPECT_EQ(doc.GetPropValue("extraPath", value), 0);
    EXPECT_EQ(value, "a&b<AB\"");
    EXPECT_EQ(doc.GetPropValue("vendorCountry", value), 0);
    EXPECT_EQ(value, "cmcciot/cn");
    EXPECT_EQ(doc.GetPropValue("both", value), 0);
    EXPECT_EQ(value, "cn/cn");
    EXPECT_NE(doc.ToggleToChildren().GetFirstNode("-TNV"), 0);
    // The first NV was already taken above, so the walk resumes after it and returns only
    // "second".
    EXPECT_EQ(Walk(doc, "-TNV", "extraPath"), Strings {"second"});
}

// The stand-in builds an element's attributes itself (libxml2's builder is
// quadratic in their number); every one must read as libxml2's would.
TEST_F(AudioXmlParser, ElementWithManyAttributesReadsEachOne)
{
    std::string attributes;
    // Names run from a0 to a19999, which makes a20000 the first one that must be reported missing.
    for (int i = 0; i < 20000; ++i) {
        attributes += " a" + std::to_string(i) + "=\"v" + std::to_string(i) + "\"";
    }
    // The second NV repeats a0 with another value, so a read after the move shows whether
    // attributes come from the new element. The undeclared prefix u must still be readable under
    // the name as written.
    ParseXml doc(Write("<?xml version=\"1.0\"?>\n<!DOCTYPE cfg [<!ENTITY e \"cn\">]>\n"
                       "<cfg xmlns:v=\"urn:vendor\"><NV" + attributes +
                       " v:x=\"declared\" u:x=\"undeclared\" ent=\"a&e;b\" empty=\"\"/><NV a0=\"next\"/></cfg>"));
    ASSERT_TRUE(doc.IsValid());
    ASSERT_EQ(doc.GetFirstNode("-TNV"), 0);
    const std::pair<std::string, std::string> reads[] = {
        {"a0", "v0"}, {"a9999", "v9999"}, {"a19999", "v19999"}, {"v:x", "declared"}, {"u:x", "undeclared"},
        {"ent", "acnb"}, {"empty", ""},
    };
    for (const auto &read : reads) {
        SCOPED_TRACE(read.first);
        std::string value = "<none>";
        EXPECT_EQ(doc.GetPropValue(read.first, value), 0);
        EXPECT_EQ(value, read.second);
    }
    std::string value;
    EXPECT_NE(doc.GetPropValue("a20000", value), 0);
    ASSERT_EQ(doc.GetNextNode("-TNV", true), 0);
    EXPECT_EQ(doc.GetPropValue("a0", value), 0);
    EXPECT_EQ(value, "next");
}

// Most numeric types get values at the edge of their range and one just past it, next to blanks,
// signs and malformed text. Several attributes are read as more than one type, so changing a value
// here can affect both tests that use the table.
const char TYPED[] = R"(<T i="-12" hex="0x1F" nhex="-0x10" imin="-2147483648" iover="2147483648" sp=" 42 " plus="+5"
    u="4294967295" uover="4294967296" neg="-1" junk="12abc" empty="" dsign="--1" b1="true" b2="false" b3="TRUE"
    b4="1" b5=" true" i8="-128,0,127" i8over="128" i16="-32768, 32767" u16="0,65535" u16over="0,65536"
    u16neg="-1" u32="1, 2 ,3" d="1.5,-2e3,0x1p3,1e-3" dbad="1.5,abc" dinf="inf" dnan="nan" dhuge="1e999"
    trail="1,2," blank=" " one="7"/>)";

TEST_F(AudioXmlParser, AttributeReadsOfEveryType)
{
    ParseXml doc(Write(TYPED));
    ASSERT_EQ(doc.GetFirstNode("-TT"), 0);

    // The line is stored so that a failure names its own row of the table. When ok is false, value
    // is not used.
    struct IntCase {
        int line;
        const char *attr;
        bool ok;
        long long value;
    };
    const IntCase ints[] = {
        {__LINE__, "i", true, -12},      {__LINE__, "hex", true, 31},      {__LINE__, "nhex", true, -16},
        {__LINE__, "imin", true, INT32_MIN}, {__LINE__, "iover", false, 0}, {__LINE__, "sp", true, 42},
        {__LINE__, "plus", true, 5},     {__LINE__, "junk", false, 0},     {__LINE__, "empty", false, 0},
        {__LINE__, "dsign", false, 0},   {__LINE__, "missing", false, 0},
    };
    for (const IntCase &c : ints) {
        SCOPED_TRACE(c.line);
        // No row expects 99, so finding it afterwards proves that a failed read wrote nothing.
        int value = 99;
        int ret = doc.GetPropValue(c.attr, value);
        EXPECT_EQ(ret == 0, c.ok) << ret;
        EXPECT_EQ(value, c.ok ? c.value : 99);
    }
    // The maximum 4294967295 is accepted and 4294967296 is not. "-1" must fail instead of wrapping
    // round to the maximum, as strtoul would let it.
    const IntCase uints[] = {
        {__LINE__, "u", true, 4294967295LL}, {__LINE__, "uover", false, 0}, {__LINE__, "neg", false, 0},
        {__LINE__, "hex", true, 31},         {__LINE__, "junk", false, 0},  {__LINE__, "sp", true, 42},
    };
    for (const IntCase &c : uints) {
        SCOPED_TRACE(c.line);
        unsigned int value = 99;
        int ret = doc.GetPropValue(c.attr, value);
        EXPECT_EQ(ret == 0, c.ok) << ret;
        EXPECT_EQ(value, c.ok ? c.value : 99u);
    }
    // Only the exact lower-case words count: "TRUE", "1" and " true" with its leading blank are
    // all refused.
    const IntCase bools[] = {
        {__LINE__, "b1", true, 1}, {__LINE__, "b2", true, 0}, {__LINE__, "b3", false, 0},
        {__LINE__, "b4", false, 0}, {__LINE__, "b5", false, 0}, {__LINE__, "missing", false, 0},
    };
    for (const IntCase &c : bools) {
        SCOPED_TRACE(c.line);
        bool value = true;
        // Starting from true makes b2 meaningful, since the read has to change it to false. After
        // a failure the value must still be true.
        bool untouched = c.ok ? c.value != 0 : true;
        EXPECT_EQ(doc.GetPropValueBool(c.attr, value) == 0, c.ok);
        EXPECT_EQ(value, untouched);
    }
}

// The vector starts with one 9 to show that items are appended and not put in place of old
// content: reading i8 gives 9, -128, 0, 127. On failure the 9 must be alone, so items before a bad
// one may not leak out. The line passed in is the caller's, for the trace.
template <typename T>
void CheckList(ParseXml &doc, const char *attr, int line, bool ok, const std::vector<T> &items)
{
    SCOPED_TRACE(::testing::Message() << "line " << line << " attr " << attr);
    std::vector<T> value = {T(9)};
    int ret = doc.GetPropValue(attr, value);
    if (!ok) {
        EXPECT_LT(ret, 0);
        EXPECT_EQ(value, std::vector<T> {T(9)});
        return;
    }
    EXPECT_GE(ret, 0);
    std::vector<T> expected = {T(9)};
    expected.insert(expected.end(), items.begin(), items.end());
    EXPECT_EQ(value, expected);
}

TEST_F(AudioXmlParser, ListReadsSplitAtCommasAndRejectBadItems)
{
    ParseXml doc(Write(TYPED));
    ASSERT_EQ(doc.GetFirstNode("-TT"), 0);
    CheckList<int8_t>(doc, "i8", __LINE__, true, {-128, 0, 127});
    CheckList<int8_t>(doc, "i8over", __LINE__, false, {});
    CheckList<int8_t>(doc, "one", __LINE__, true, {7});
    CheckList<int16_t>(doc, "i16", __LINE__, true, {-32768, 32767});
    // A trailing comma leaves an empty last item, which is an error, while a value of blanks only
    // is a valid list of no items.
    CheckList<int16_t>(doc, "trail", __LINE__, false, {});
    CheckList<int16_t>(doc, "blank", __LINE__, true, {});
    CheckList<uint16_t>(doc, "u16", __LINE__, true, {0, 65535});
    CheckList<uint16_t>(doc, "u16over", __LINE__, false, {});
    CheckList<uint16_t>(doc, "u16neg", __LINE__, false, {});
    CheckList<uint32_t>(doc, "u32", __LINE__, true, {1, 2, 3});
    CheckList<uint32_t>(doc, "missing", __LINE__, false, {});
    // Hexadecimal floats are accepted: 0x1p3 is 1 times 2 to the power 3, so 8.0. Infinity, NaN
    // and the overflowing 1e999 below are refused.
    CheckList<double>(doc, "d", __LINE__, true, {1.5, -2000.0, 8.0, 0.001});
    for (const char *bad : {"dbad", "dinf", "dnan", "dhuge", "trail"}) {
        CheckList<double>(doc, bad, __LINE__, false, {});
    }
    std::vector<uint32_t> u32;
    // The result of a list read is the number of items, so zero is success here and only a
    // negative value is an error.
    EXPECT_EQ(doc.GetPropValue("u32", u32), 3);
    EXPECT_EQ(doc.GetPropValue("blank", u32), 0);
}

TEST_F(AudioXmlParser, BadSelectorsAndReadsBeforeAnyMoveFail)
{
    ParseXml doc(Write(REGION_TABLE));
    std::string value = "keep";
    // No element is current until a search succeeds, so both the read and GetNextNode must fail
    // here.
    EXPECT_LT(doc.GetPropValue("extraPath", value), 0);
    EXPECT_EQ(value, "keep");
    EXPECT_LT(doc.GetNextNode("-TNV", true), 0);
    // A selector needs "-T" in this exact case followed by a name. The search after the loop shows
    // that refused selectors leave the handle usable.
    for (const char *selector : {"", "-T", "NV", "-tNV", "-NNV"}) {
        SCOPED_TRACE(selector);
        EXPECT_LT(doc.GetFirstNode(selector), 0);
        EXPECT_LT(doc.GetChildrenNode(selector, true), 0);
    }
    EXPECT_EQ(doc.GetFirstNode("-TNV"), 0);
}

// Nested(2) gives <a><a></a></a>. The result is well formed, so depth alone can be the reason it
// is refused.
std::string Nested(int depth)
{
    std::string xml;
    for (int i = 0; i < depth; ++i) {
        xml += "<a>";
    }
    for (int i = 0; i < depth; ++i) {
        xml += "</a>";
    }
    return xml;
}

TEST_F(AudioXmlParser, MalformedOrHostileDocumentsDoNotOpen)
{
    const std::string secret = root_.WriteFile("secret.txt", "TOPSECRET");
    // This file lies beside bad.xml, where the relative entity below would find it, so that case
    // fails by refusal and not because the file is absent.
    root_.WriteFile("chip_prod/etc/audio/ext.ent", "<NV extraPath=\"from-outside\"/>");
    // Each level holds ten of the one before, so lol9 stands for 10^8 copies of "lol", about 300
    // million characters, from a document of under a thousand or so. Expansion must be cut off
    // early.
    const std::string laughs = R"(<?xml version="1.0"?>
<!DOCTYPE lolz [
 <!ENTITY lol "lol">
 <!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
 <!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">
 <!ENTITY lol4 "&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;">
 <!ENTITY lol5 "&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;">
 <!ENTITY lol6 "&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;">
 <!ENTITY lol7 "&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;">
 <!ENTITY lol8 "&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;">
 <!ENTITY lol9 "&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;">
]>
<lolz a="&lol9;">&lol9;</lolz>)";
    struct Case {
        int line;
        const char *what;
        std::string xml;
    };
    const Case cases[] = {
        {__LINE__, "empty file", ""},
        {__LINE__, "truncated", "<r><PATH_GROUP><NV extraPath=\"x\"/>"},
        {__LINE__, "cut inside a tag", "<r><NV extraPath=\"x"},
        {__LINE__, "mismatched tags", "<a><b></a></b>"},
        {__LINE__, "two roots", "<a/><b/>"},
        {__LINE__, "not XML", "hello"},
        {__LINE__, "undeclared entity", "<a v=\"&nope;\"/>"},
        {__LINE__, "entity loop", "<!DOCTYPE a [<!ENTITY x \"&y;\"><!ENTITY y \"&x;\">]><a v=\"&x;\"/>"},
        {__LINE__, "entity expansion blow-up", laughs},
        {__LINE__, "external entity",
         "<!DOCTYPE a [<!ENTITY s SYSTEM \"file://" + secret + "\">]><a v=\"&s;\">&s;</a>"},
        {__LINE__, "external entity by relative path", "<!DOCTYPE a [<!ENTITY s SYSTEM \"ext.ent\">]><a>&s;</a>"},
        {__LINE__, "external parameter entity",
         "<!DOCTYPE a [<!ENTITY % p SYSTEM \"file://" + secret + "\"> %p;]><a/>"},
        {__LINE__, "network entity", "<!DOCTYPE a [<!ENTITY s SYSTEM \"http://192.0.2.1/x\">]><a>&s;</a>"},
        {__LINE__, "nesting beyond the depth limit", Nested(5000)},
        {__LINE__, "over the size limit", "<a>" + std::string(4u << 20, ' ') + "</a>"},
        {__LINE__, "bytes invalid in the declared encoding",
         "<?xml version=\"1.0\" encoding=\"EUC-JP\"?><a v=\"\xff\xfe\x8e\"/>"},
    };
    // libxml2 reports some of these (the encoding converters' errors) past the
    // parser context; none of its messages may reach standard error.
    const std::string err = qvtest::StderrOf([&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(::testing::Message() << "line " << c.line << ": " << c.what);
            const std::string path = Write(c.xml, "bad.xml");
            // A new capture per document keeps the message of an earlier one from satisfying the
            // check, as all of them share the name bad.xml.
            qvtest::LogCapture log;
            {
                ParseXml doc(path);
                EXPECT_FALSE(doc.IsValid());
                EXPECT_EQ(doc.GetFirstNode("-Ta"), -1);
            }
            EXPECT_TRUE(log.Contains("open file " + path + " fail"));
        }
    });
    EXPECT_EQ(err, "");
    // Not regular files: nothing to read, and a FIFO without a writer must not stall the open.
    ASSERT_EQ(mkfifo((root_.path() + "/chip_prod/etc/audio/fifo.xml").c_str(), 0644), 0);
    for (const char *path :
         {"/chip_prod/etc/audio/missing.xml", "/chip_prod/etc/audio", "/chip_prod/etc/audio/fifo.xml"}) {
        SCOPED_TRACE(path);
        ParseXml doc(path);
        EXPECT_FALSE(doc.IsValid());
    }
}

int g_heard = 0;

// Has the signature of libxml2's generic error handler and only counts calls, so any message that
// reaches it shows in g_heard.
void CountMessage(void *, const char *, ...)
{
    ++g_heard;
}

// A program that uses libxml2 itself keeps its own handlers, and they hear
// nothing of the documents opened here.
TEST_F(AudioXmlParser, ProgramsOwnLibxmlHandlersStayInPlace)
{
    int marker = 0;
    // The address of marker serves as a context that can be recognised later. It is a local, so
    // the handler has to be reset before the test ends; passing null restores libxml2's default.
    xmlSetGenericErrorFunc(&marker, CountMessage);
    {
        ParseXml doc(Write("<?xml version=\"1.0\" encoding=\"EUC-JP\"?><a v=\"\xff\xfe\"/>"));
        EXPECT_FALSE(doc.IsValid());
    }
    EXPECT_EQ(g_heard, 0);
    EXPECT_EQ(xmlGenericError, CountMessage);
    EXPECT_EQ(xmlGenericErrorContext, &marker);
    xmlSetGenericErrorFunc(nullptr, nullptr);
}

// An external DTD is not loaded: its default attributes never appear, and
// the document still opens.
TEST_F(AudioXmlParser, ExternalDtdIsNotLoaded)
{
    // The DTD exists next to the document and would give x a default value, so the failed read
    // shows it was not loaded. Unlike an external entity, the reference to it does not stop the
    // document from opening.
    root_.WriteFile("chip_prod/etc/audio/a.dtd", "<!ATTLIST a x CDATA \"from-dtd\">");
    ParseXml doc(Write("<!DOCTYPE a SYSTEM \"a.dtd\"><a y=\"1\"/>"));
    ASSERT_TRUE(doc.IsValid());
    ASSERT_EQ(doc.GetFirstNode("-Ta"), 0);
    std::string value = "keep";
    EXPECT_NE(doc.GetPropValue("x", value), 0);
    EXPECT_EQ(value, "keep");
}

// A missing component and a ".." after it fail as on the device, even when
// the path then names a link of the image that leads out of it.
TEST_F(AudioXmlParser, AMissingComponentThenDotDotOpensNothingOutsideTheImage)
{
    qvtest::TempDir outside;
    outside.WriteFile("x.xml", "<ROOT/>");
    // Shortening the paths below as text would turn both into /etc/x.xml, which this link leads to
    // a well-formed file outside. Resolving them a component at a time stops at "missing".
    root_.MakeSymlink("etc", outside.path());
    qvtest::LogCapture log;
    EXPECT_FALSE(ParseXml("/missing/../etc/x.xml").IsValid());
    EXPECT_FALSE(ParseXml("/chip_prod/missing/../../etc/x.xml").IsValid());
}

TEST_F(AudioXmlParser, DocumentExactlyAtTheSizeLimitOpens)
{
    const std::string head = "<a v=\"1\">";
    const std::string tail = "</a>";
    // The limit is inclusive. Head and tail take 9 and 4 bytes, so 4194291 blanks bring the file
    // to exactly 4194304 bytes, 4 MiB.
    ParseXml doc(Write(head + std::string((4u << 20) - head.size() - tail.size(), ' ') + tail));
    ASSERT_TRUE(doc.IsValid());
    ASSERT_EQ(doc.GetFirstNode("-Ta"), 0);
    int v = 0;
    EXPECT_EQ(doc.GetPropValue("v", v), 0);
    EXPECT_EQ(v, 1);
}

} // namespace
