#pragma once

#include <stdexcept>
#include <string>

namespace crumple::platform {

/// A data file (scene, template, settings) that cannot be used: names the file, the JSON path
/// inside it and what is wrong.
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string jsonPath, std::string reason)
        : std::runtime_error(file + ": at " + (jsonPath.empty() ? "/" : jsonPath) + ": " + reason),
          file_(std::move(file)),
          jsonPath_(std::move(jsonPath)),
          reason_(std::move(reason)) {}

    const std::string& File() const { return file_; }
    const std::string& JsonPath() const { return jsonPath_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string file_;
    std::string jsonPath_;
    std::string reason_;
};

}  // namespace crumple::platform
