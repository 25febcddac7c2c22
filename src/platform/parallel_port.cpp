#include "platform/parallel_port.h"

#include <cerrno>
#include <optional>

#include "platform/direct_io_port.h"
#include "platform/port_choice.h"
#include "platform/port_failure.h"
#include "platform/ppdev_port.h"

namespace isp84 {
namespace {

using Kind = PortChoice::Kind;

// Only a missing default device means no ppdev here; one that refuses says why.
bool TriesDirectIo(const PortChoice& choice, const PortFailure& failure) {
  return choice.kind == Kind::DirectIo ||
         (choice.kind == Kind::Default && failure.step == PortFailure::Step::OpenDevice &&
          failure.error == ENOENT);
}

}  // namespace

ParallelPort OpenParallelPort(const std::string& text) {
  ParallelPort opened;
  const std::optional<PortChoice> choice = ParsePortChoice(text, opened.error);
  if (!choice) return opened;
  PortFailure failure;
  if (choice->kind != Kind::DirectIo) {
    opened.port = OpenPpdevPort(choice->device, failure);
    if (opened.port) opened.name = PpdevPortName(choice->device);
  }
  if (!opened.port && TriesDirectIo(*choice, failure)) {
    opened.port = OpenDirectIoPort(choice->ioBase, failure);
    if (opened.port) opened.name = DirectIoPortName(choice->ioBase);
  }
  if (!opened.port) opened.error = PortFailureText(*choice, failure);
  return opened;
}

}  // namespace isp84
