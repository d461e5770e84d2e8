#pragma once

// Names of the pictures drawn for this program. The windows name them in Control::picture; the Qt
// layer finds them among its compiled-in resources.
namespace pregao::pictures {

inline constexpr const char* Banner = ":/pictures/banner.svg";
inline constexpr const char* Background = ":/pictures/background.svg";
inline constexpr const char* Information = ":/pictures/information.svg";
inline constexpr const char* Question = ":/pictures/question.svg";

// Button glyphs.
inline constexpr const char* Search = ":/pictures/search.svg";
inline constexpr const char* First = ":/pictures/first.svg";
inline constexpr const char* Prior = ":/pictures/prior.svg";
inline constexpr const char* Next = ":/pictures/next.svg";
inline constexpr const char* Last = ":/pictures/last.svg";
inline constexpr const char* Exit = ":/pictures/exit.svg";
inline constexpr const char* CopyToDevice = ":/pictures/copy_to_device.svg";
inline constexpr const char* Ok = ":/pictures/ok.svg";
inline constexpr const char* Cancel = ":/pictures/cancel.svg";
inline constexpr const char* Close = ":/pictures/close.svg";
inline constexpr const char* Edit = ":/pictures/edit.svg";
inline constexpr const char* Import = ":/pictures/import.svg";

}  // namespace pregao::pictures
