SELECT DA.ID_DESTINO_ABATE AS "Código",
       DA.SIGLA || ' - ' || DA.DESCRICAO AS "Descrição",
       DA.ATIVO
  FROM QORVA_PEC.DESTINO_ABATE DA
UNION
SELECT 0 AS "Código",
       '< Todos >' AS "Descrição",
       0 AS ATIVO
  FROM DUAL
