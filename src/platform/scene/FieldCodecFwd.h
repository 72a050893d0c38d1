#pragma once

namespace crumple::platform {

/// How a field type is read from JSON: Check validates a value when the file is loaded (and
/// fails through the context), Apply writes the checked value into a built component.
/// Modules add specialisations for their own value types (see FieldCodec.h).
template <class T, class Enable = void>
struct FieldCodec;

}  // namespace crumple::platform
