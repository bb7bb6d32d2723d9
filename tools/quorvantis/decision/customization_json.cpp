#include "tools/quorvantis/decision/customization_json.h"

namespace qvtool {

void WriteFact(JsonWriter &json, const std::string &key, const Fact &fact)
{
    json.Key(key);
    if (fact.known) {
        json.String(fact.value);
    } else {
        json.Null();
    }
}

void WriteFiles(JsonWriter &json, const std::vector<FilePaths> &files, bool withConfiguration)
{
    json.Key("files");
    json.BeginArray();
    for (const FilePaths &file : files) {
        json.BeginObject();
        json.Key("name");
        json.String(file.name);
        if (withConfiguration) {
            json.Key("configuration");
            json.String(file.configuration);
        }
        json.Key("path");
        json.String(file.path);
        json.Key("exists");
        json.Bool(file.exists);
        json.EndObject();
    }
    json.EndArray();
}

} // namespace qvtool
