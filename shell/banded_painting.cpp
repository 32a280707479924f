#include "shell/banded_painting.h"

namespace veltrano::shell {

bool CopiesPlainly(const QPainter* painter) {
  return painter->opacity() == 1.0 &&
         painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
         painter->deviceTransform().type() <= QTransform::TxTranslate;
}

}  // namespace veltrano::shell
