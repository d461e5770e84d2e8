#pragma once

// The pictures drawn for this program, by id. The windows name them in Control::picture; only the
// Qt layer knows where each one is kept.
#include <cstdint>

namespace pregao {

enum class PictureId : std::uint8_t {
  None,  // no picture
  Banner,
  Background,
  Information,
  Question,
  // Button glyphs.
  Search,
  First,
  Prior,
  Next,
  Last,
  Exit,
  CopyToDevice,
  Ok,
  Cancel,
  Close,
  Edit,
  Import,
  ProposalPdf,
  Sheet,
};

// The windows write pictures::Banner.
namespace pictures {
using enum PictureId;
}  // namespace pictures

}  // namespace pregao
