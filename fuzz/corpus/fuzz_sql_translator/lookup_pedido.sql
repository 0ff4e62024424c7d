SELECT * FROM (
SELECT p.sequencial_pedido AS "Pedido",
       p.data_faturamento AS "Data Emissão",
       p.codigo_empresa AS "Código Empresa",
       p.sequencial_romaneio AS "Romaneio"
  FROM qorva_ven.pedido p
 where p.sequencial_romaneio = decode(%1,0, p.sequencial_romaneio,%1))
