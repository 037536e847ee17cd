# Resource embedding is provided by the resource tooling (see tools/).
